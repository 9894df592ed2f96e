/*
 * Builds the page of a small folder browser: a bar, a problem line when there is one, and a
 * scrolling list of rows. Each run of body lists the current folder from the disk again. The
 * buttons do not change the page directly: they set the folder and problem state that body reads.
 * Tapping a picture hands its path to onPick with a callback, through which the owner tells
 * whether the picture could be opened.
 */
#include "platform/media/PictureFolderBrowser.h"

#include <cstdio>

#include "platform/ui/UI.h"

namespace platform::media {

namespace fs = std::filesystem;
using namespace ui;

namespace {

// A minimum, not a fixed height: a taller label makes its row grow.
constexpr double kRowHeight = 52;
constexpr double kIconSide = 32;
const Color kTint = colors::blue;
const Color kRule = Color::rgb(0.86, 0.86, 0.88);

// Kilobytes are rounded up, so a file of 1 byte reads "1 KB" and one of 1500 bytes "2 KB". From
// 1024 × 1024 bytes on, the size has one decimal: 1572864 bytes read "1.5 MB".
std::string sizeText(std::uintmax_t bytes) {
  char text[32];
  if (bytes < 1024 * 1024)
    std::snprintf(text, sizeof text, "%ju KB", (bytes + 1023) / 1024);
  else
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
  return text;
}

// A folder is a tinted tab over a body; a picture a framed hill and sun.
AnyView icon(bool folder) {
  if (folder)
    return ZStack({.alignment = alignment::topLeading},
                  {AnyView(RoundedRectangle(2).fill(kTint.opacity(0.7))).frame(14, 8),
                   AnyView(RoundedRectangle(4).fill(kTint)).frame(kIconSide, 22).padding(Top, 5)})
        .frame(kIconSide, kIconSide);
  return ZStack({.alignment = alignment::bottomLeading},
                {AnyView(RoundedRectangle(4).fill(Color::rgb(0.93, 0.95, 0.98))),
                 AnyView(Circle().fill(Color::rgb(1.0, 0.75, 0.2))).frame(8, 8).offset(18, -16),
                 AnyView(RoundedRectangle(3).fill(Color::rgb(0.35, 0.7, 0.45))).frame(kIconSide, 10),
                 AnyView(RoundedRectangle(4).stroke(kRule, 1))})
      .frame(kIconSide, kIconSide);
}

}  // namespace

AnyView PictureFolderBrowser::body() const {
  // An empty state stands for the root, so the browser starts there without being given a path.
  const fs::path shownFolder = folder->empty() ? root : fs::path(*folder);
  // Back is offered only when the parent is still inside the root. With root /p, the folder
  // /p/trips has parent /p and gets the button; /p itself has a parent outside and does not. The
  // last test catches another spelling of the root, such as a link inside it that leads back to
  // it.
  const bool atRoot = folder->empty() || !insidePictureFolder(root, shownFolder.parent_path()) ||
                      fs::weakly_canonical(shownFolder) == fs::weakly_canonical(root);
  const PictureFolderListing listing = listPictureFolder(root, shownFolder, limits);

  // The button actions run after body has returned, so they capture copies of the state handles,
  // callbacks and paths, not references to locals.
  auto folderState = folder;
  auto problemState = problem;
  const fs::path top = root;
  auto cancel = onCancel;
  std::vector<AnyView> bar{AnyView(Button(AnyView(Text("Cancel").foregroundColor(kTint)),
                                          [cancel] {
                                            if (cancel) cancel();
                                          }))
                               .accessibilityIdentifier("pictures.cancel"),
                           Spacer()};
  if (!atRoot)
    bar.push_back(
        AnyView(Button(AnyView(Text("Back").foregroundColor(kTint)), [folderState, problemState, shownFolder] {
          // A message about a picture in this folder must not follow the person into the next one.
          problemState.set(std::string());
          folderState.set(shownFolder.parent_path().string());
        })).accessibilityIdentifier("pictures.back"));
  // The title lies over the bar instead of between its buttons, so it stays centred with or
  // without Back. Its side padding of 90 leaves them room, and a long folder name is held to one
  // line.
  AnyView header = ZStack({AnyView(HStack({.alignment = Center}, std::move(bar))).padding(Edge::Horizontal, 16),
                           AnyView(Text(atRoot ? std::string("Photos") : shownFolder.filename().string())
                                       .font(Font::style(TextStyle::Headline)))
                               .lineLimit(1)
                               .padding(Edge::Horizontal, 90)})
                       .frame(std::nullopt, 52);

  std::vector<AnyView> rows;
  auto pick = onPick;
  for (const auto& entry : listing.entries) {
    const std::string detail = entry.isFolder ? std::string() : entry.tooLarge ? "Too large" : sizeText(entry.bytes);
    AnyView label =
        HStack({.alignment = Center, .spacing = 12},
               {icon(entry.isFolder), AnyView(Text(entry.name)).foregroundColor(colors::primary).lineLimit(1), Spacer(),
                AnyView(Text(entry.isFolder ? std::string("\u203a") : detail)).foregroundColor(colors::secondary)})
            .padding(Edge::Horizontal, 16)
            .frame(FrameOptions{.maxWidth = kInfinity, .minHeight = kRowHeight, .alignment = alignment::leading})
            .contentShape(Rectangle());
    const fs::path path = entry.path;
    const std::string name = entry.name;
    AnyView row;
    if (entry.isFolder) {
      row = Button(label, [folderState, problemState, path] {
        problemState.set(std::string());
        folderState.set(path.string());
      });
    } else {
      // A picture over the size limit keeps its row, but the button is disabled, so its path does
      // not reach onPick.
      row = AnyView(Button(label, [pick, problemState, path, name] {
              // Only a failure writes a message; after a success the problem stays cleared. The
              // name is captured by value because the owner may call this later.
              auto opened = [problemState, name](bool done) {
                if (!done) problemState.set("\u201c" + name + "\u201d can't be opened.");
              };
              // With no onPick set, a tap is shown as a failure to open instead of doing nothing.
              if (!pick) return opened(false);
              // Cleared before the call, since pick may answer at once and clearing afterwards
              // would wipe its message.
              problemState.set(std::string());
              pick(path, opened);
            })).disabled(entry.tooLarge);
    }
    rows.push_back(AnyView(row).accessibilityIdentifier("pictures.entry." + name));
    // The rule starts under the name: 16 of padding, 32 of icon and 12 of spacing make 60.
    rows.push_back(AnyView(Divider()).padding(Leading, 60));
  }
  std::vector<AnyView> page{header, Divider()};
  if (!problem->empty())
    page.push_back(AnyView(Text(*problem).foregroundColor(Color::rgb(0.8, 0.1, 0.1)))
                       .padding(12)
                       .accessibilityIdentifier("pictures.problem"));
  // Tested before the empty case, because an unreadable listing has no entries either.
  if (listing.unreadable)
    page.push_back(AnyView(Text("This folder can't be read.").foregroundColor(colors::secondary)).padding(24));
  else if (listing.entries.empty())
    page.push_back(AnyView(Text("No pictures here.").foregroundColor(colors::secondary)).padding(24));
  // Added to the rows, not to the page, so the note scrolls with the list and appears after the
  // last entry.
  if (listing.cut)
    rows.push_back(AnyView(Text("Only the first " + std::to_string(listing.entries.size()) + " are shown."))
                       .foregroundColor(colors::secondary)
                       .padding(16));
  page.push_back(ScrollView(LazyVStack({.spacing = 0}, std::move(rows))));
  // The content is pushed below the top safe area, while the white background runs on beneath it.
  return VStack({.spacing = 0}, std::move(page))
      .padding(Top, safeArea->top)
      .background(AnyView(colors::white.ignoresSafeArea()))
      .accessibilityIdentifier("PictureFolderBrowser");
}

}  // namespace platform::media
