#include "chat/ChatConversationView.h"

#include "app/AppGlobals.h"
#include "chat/ChatDates.h"
#include "chat/NoMessageAnimation.h"
#include "network/NotificationNames.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UI.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/navigation/ScrollViewReader.h"
#include "platform/ui/remote/RemoteImage.h"
#include "platform/ui/views/ForEachLazily.h"
#include "ui/HeaderView.h"
#include "ui/NotificationPublisher.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// The re-send marker's button is as tall as a finger needs, within a one-line row's bubble and date.
constexpr double kFailedMarkHeight = 44;

Binding<std::string> textBinding(const std::shared_ptr<ChatScreenModel>& model) {
  return Binding<std::string>([model] { return model->text.get(); },
                              [model](std::string value) { model->text = std::move(value); });
}

Binding<bool> flag(const std::shared_ptr<ChatScreenModel>& model, Published<bool> ChatScreenModel::*member) {
  return Binding<bool>([model, member] { return ((*model).*member).get(); },
                       [model, member](bool value) { ((*model).*member) = value; });
}

// The play button with the progress track level with its centre, and the times under the track. In the diner's
// bubble (the app's colour) the track is white, bright before the thumb; in the restaurant's it is the app's colour.
AnyView voiceNoteCell(const std::shared_ptr<ChatScreenModel>& model, const MessageRow& row, bool mine,
                      std::size_t index) {
  auto& player = model->player();
  const bool playing = row->isPlaying;
  auto progress = player.progress(row);
  auto tint = mine ? colors::white : theme::textColor();
  constexpr double kButton = 32, kGap = 8, kTrackWidth = 130;
  AnyView playButton =
      AnyView(Button(AnyView(Image(playing ? "ic_chat_pause" : "ic_chat_play").resizable().frame(18, 18))
                         .padding(7)
                         .background(mine ? Color::rgb(1, 1, 1, 0.25) : theme::mainColor())
                         .clipShape(Circle()),
                     [model, row] { model->player().toggle(row); }))
          .frame(kButton, kButton)
          .accessibilityIdentifier("chat.play." + std::to_string(index));
  // Moving the slider does not seek.
  SliderOptions track{.minimum = 0,
                      .maximum = 100,
                      .onEditingChanged =
                          [](bool editing) {
                            if (editing) platform::foundation::logLine("Clicked");
                          },
                      .thumbImage = "slider_dot"};
  track.minimumTrackTint = mine ? colors::white : theme::mainColor();
  track.maximumTrackTint = mine ? Color::rgb(1, 1, 1, 0.4) : theme::mainColor().opacity(0.2);
  AnyView slider = AnyView(Slider(Binding<double>([progress] { return progress; }, [](double) {}), track))
                       .frame({.width = kTrackWidth})
                       .accessibilityIdentifier("chat.voice.track." + std::to_string(index));
  auto timeLabel = [tint](std::string text, const std::string& identifier) {
    return AnyView(Text(std::move(text)).font(theme::medium(12)).foregroundColor(tint))
        .accessibilityIdentifier(identifier);
  };
  AnyView times = HStack({timeLabel(player.elapsedText(row), "chat.voice.elapsed." + std::to_string(index)), Spacer(),
                          timeLabel(player.durationText(row), "chat.voice.length." + std::to_string(index))})
                      .frame({.width = kTrackWidth, .minHeight = 14})
                      .padding(Leading, kButton + kGap);
  AnyView controls = HStack({.alignment = Center, .spacing = kGap}, {playButton, slider});
  return chatBubble(VStack({.alignment = Leading, .spacing = 0}, {controls, times}), mine)
      .accessibilityIdentifier("chat.voice." + std::to_string(index));
}

// The picture of a row's author by its bubble, and in its place until it arrives or when there is no address: for
// the diner the neutral person the account tab shows a diner without a photo, for the restaurant "placeholder".
AnyView authorPicture(const std::string& address, bool diner) {
  AnyView placeholder = AnyView(Image(diner ? "profile_placeholder" : "placeholder").resizable().scaledToFill());
  AnyView picture = address.empty()
                        ? placeholder
                        : AnyView(remote::RemoteImage(address).resizable().placeholder(placeholder).scaledToFill());
  return picture.frame(30, 30).clipShape(Circle());
}

AnyView circledIcon(const char* image, Color background) {
  return AnyView(Image(image).resizable().frame(20, 20)).padding(10).background(background).clipShape(Circle());
}

// While a voice note is recorded: its time so far and the way to cancel it.
AnyView recordingStrip(const std::shared_ptr<ChatScreenModel>& model) {
  return HStack({.spacing = 10},
                {AnyView(Circle()).foregroundColor(Color::rgb(0.85, 0.19, 0.15)).frame(10, 10),
                 AnyView(Text(voiceNoteTimeText(model->recordedSeconds()))
                             .font(theme::semiBold(15))
                             .foregroundColor(theme::textColor()))
                     .accessibilityIdentifier("chat.record.time"),
                 AnyView(Text("< Slide to cancel").font(theme::regular(14)).foregroundColor(theme::subdarkTextColor()))
                     .accessibilityIdentifier("chat.record.slide"),
                 Spacer()})
      .frame({.minHeight = 40})
      .accessibilityIdentifier("chat.record");
}

// A recording slid away: the microphone drops out of the strip and the strip says so, then goes.
AnyView cancelledRecordingStrip() {
  return HStack(
             {.spacing = 10},
             {AnyView(Image("ic_chat_mic").renderingMode(RenderingMode::Template).resizable().frame(18, 18))
                  .foregroundColor(Color::rgb(0.85, 0.19, 0.15))
                  .rotationEffect(90)
                  .offset(0, 8)
                  .opacity(0.6),
              AnyView(Text("Recording cancelled").font(theme::regular(14)).foregroundColor(theme::subdarkTextColor())),
              Spacer()})
      .frame({.minHeight = 40})
      .accessibilityIdentifier("chat.record.cancelled");
}

AnyView typingControls(const std::shared_ptr<ChatScreenModel>& model, const std::string& placeholder) {
  return HStack({.alignment = Bottom, .spacing = 8},
                {AnyView(Button(AnyView(Image("ic_chat_attach").resizable().frame(24, 24)).padding(8),
                                [model] { model->presentImagePicker(); }))
                     .accessibilityIdentifier("chat.attach"),
                 AnyView(TextField(placeholder, textBinding(model), Axis::Vertical))
                     .lineLimit(5)
                     .font(theme::regular(15))
                     .padding(10)
                     .background(Color::rgb(0.95, 0.95, 0.96))
                     .clipShape(RoundedRectangle(5))
                     .accessibilityIdentifier("chat.input")});
}

// Send with text typed; else the record button, held to record (the press stays with it while the strip
// replaces the typing controls), or, while the microphone is not allowed, a dimmed button that says so.
AnyView trailingButton(const std::shared_ptr<ChatScreenModel>& model) {
  if (!model->text.get().empty() && !model->isRecording.get())
    return AnyView(Button(circledIcon("ic_chat_send", theme::mainColor()), [model] { model->sendTypedText(); }))
        .keyboardShortcut(KeyboardShortcut::DefaultAction)
        .accessibilityIdentifier("chat.send");
  if (!model->isRecordingAllowed.get())
    return AnyView(Button(circledIcon("ic_chat_mic", theme::mainColor()).opacity(0.5),
                          [model] { model->remindMicrophone(); }))
        .accessibilityIdentifier("chat.mic");
  const Color background = model->isRecording.get() ? Color::rgb(0.85, 0.19, 0.15) : theme::mainColor();
  return circledIcon("ic_chat_mic", background)
      .contentShape(Circle())
      .gesture(DragGesture(0)
                   .onChange([model](const DragValue& drag) { model->holdChanged(drag.translation.x); })
                   .onEnded([model](const DragValue&) { model->holdEnded(); }))
      .accessibilityIdentifier("chat.mic");
}

// Where the end of the list's content is drawn and where the list's visible part ends (window points).
struct ChatListEdgesKey {
  struct Value {
    std::optional<double> contentEnd;
    std::optional<double> visibleEnd;
    friend bool operator==(const Value&, const Value&) = default;
  };
  static Value defaultValue() { return {}; }
  static void reduce(Value& value, const Value& next) {
    if (next.contentEnd) value.contentEnd = next.contentEnd;
    if (next.visibleEnd) value.visibleEnd = next.visibleEnd;
  }
};

// Brings `row` to the bottom of the list (asked from a callback, once the update under way has laid it out).
void scrollToRow(const ScrollViewProxy& proxy, const std::string& row) {
  if (!row.empty()) proxy.scrollTo(row, unit_point::bottom);
}

// The rows in a scroll view that brings its last row to the bottom when the model asks, tells the model how far
// its end is below the visible part, and shows the count of rows fetched while the diner looks further up.
AnyView messageList(const std::shared_ptr<ChatScreenModel>& model, std::size_t rows,
                    std::function<AnyView(std::size_t)> cell) {
  auto rowId = [](std::size_t index) { return "chat.row." + std::to_string(index); };
  const std::string last = rows == 0 ? std::string() : rowId(rows - 1);
  // The rows are built, and their cells made, as they come near the visible part; the end's marker is always
  // there, so the model hears how far the end is however far up the diner has gone.
  AnyView content = VStack(
      {.spacing = 12}, {LazyVStack({.spacing = 12}, {ForEachLazily(rows, rowId, std::move(cell))}),
                        AnyView(GeometryReader([](const GeometryProxy& proxy) -> AnyView {
                          return preference<ChatListEdgesKey>(AnyView(colors::clear), {proxy.globalFrame.minY(), {}});
                        })).frame({.height = 1})});
  const int request = model->scrollsToEnd.get();
  const std::size_t count = model->newMessageCount.get();
  AnyView visibleEnd = GeometryReader([](const GeometryProxy& proxy) -> AnyView {
    return preference<ChatListEdgesKey>(AnyView(colors::clear), {{}, proxy.globalFrame.maxY()});
  });
  AnyView list = onPreferenceChange<ChatListEdgesKey>(
      ScrollViewReader([content = std::move(content), last, request, visibleEnd](const ScrollViewProxy& proxy) {
        return AnyView(ScrollView(content.padding(Vertical, 12)))
            .background(visibleEnd)
            .onChange<int>(request, [proxy, last](const int&) { scrollToRow(proxy, last); })
            // The list comes in place of the empty panel with the first rows, which end at the bottom.
            .onAppear([proxy, last] { scrollToRow(proxy, last); });
      }),
      [model](const ChatListEdgesKey::Value& edges) {
        if (edges.contentEnd && edges.visibleEnd) model->listScrolled(*edges.contentEnd - *edges.visibleEnd);
      });
  if (count == 0) return list.overlay(EmptyView(), alignment::bottomTrailing);
  AnyView badge =
      AnyView(Button(AnyView(Text(std::to_string(count)).font(theme::semiBold(14)).foregroundColor(colors::white))
                         .frame(36, 36)
                         .background(theme::mainColor())
                         .clipShape(Circle())
                         .shadow(Color(0, 0, 0, 0.2), 4),
                     [model] { model->showNewMessages(); }))
          .accessibilityIdentifier("chat.newMessages")
          .padding(16);
  return list.overlay(badge, alignment::bottomTrailing);
}

}  // namespace

AnyView ChatViewCell::body() const {
  // The row's actions keep their own copies of what they act on.
  const std::shared_ptr<ChatScreenModel> model = this->model;
  const MessageRow row = this->row;
  const bool mine = row->isAdmin == 0;
  AnyView content;
  if (row->imgMessage || row->isAttach == 1) {
    AnyView picture = row->imgMessage ? AnyView(Image::bytes(row->imgMessage->source.bytes).resizable().scaledToFill())
                                      : AnyView(remote::RemoteImage(row->strMessage).resizable().scaledToFill());
    content = picture.frame(200, 200)
                  .clipShape(RoundedRectangle(14, CornerStyle::Continuous))
                  .accessibilityIdentifier("chat.image." + std::to_string(index));
  } else if (row->isAttach == 2 || row->audioFile) {
    content = voiceNoteCell(model, row, mine, index);
  } else {
    // Chat text is plain text, whatever it holds.
    content = chatBubble(AnyView(Text(row->strMessage)
                                     .font(theme::regular(15))
                                     .foregroundColor(mine ? colors::white : theme::textColor())
                                     .multilineTextAlignment(TextAlignment::Leading)),
                         mine)
                  .accessibilityIdentifier("chat.text." + std::to_string(index));
  }
  std::vector<AnyView> column{
      content, AnyView(Text(row->date).font(theme::regular(11)).foregroundColor(theme::subdarkTextColor()))};
  // First in the row: it takes its share of the width once, rather than being measured as narrow and as wide as it
  // can be too, and the row comes out the same (the room and the picture beside it have fixed widths).
  AnyView stack = VStack({.alignment = mine ? Trailing : Leading, .spacing = 4}, std::move(column)).layoutPriority(1);
  std::vector<AnyView> line;
  if (mine) {
    line.push_back(Spacer(40));
    line.push_back(failedMarkRoom(model, row, index));
    line.push_back(stack);
    if (authorPictures)
      line.push_back(authorPicture(ownImage, true).accessibilityIdentifier("chat.author." + std::to_string(index)));
  } else {
    if (authorPictures)
      line.push_back(
          authorPicture(otherPartyImage, false).accessibilityIdentifier("chat.author." + std::to_string(index)));
    line.push_back(stack);
    line.push_back(Spacer(40));
  }
  return HStack({.alignment = Bottom, .spacing = 6}, std::move(line)).padding(Horizontal, 12);
}

double chatFailedMarkWidth(bool failed) { return failed ? 35 : 10; }

AnyView failedMarkRoom(const std::shared_ptr<ChatScreenModel>& model, const MessageRow& row, std::size_t index) {
  if (!row->isFailed) return AnyView(EmptyView()).frame({.width = chatFailedMarkWidth(false)});
  // The room is the button's label, so the whole room takes the tap, not only the mark drawn in its middle.
  AnyView room = AnyView(Image("ic_chat_failed").resizable().frame(20, 20))
                     .frame({.width = chatFailedMarkWidth(true), .minHeight = kFailedMarkHeight})
                     .contentShape(Rectangle());
  return AnyView(Button(std::move(room), [model, row] { model->askResend(row); }))
      .accessibilityIdentifier("chat.failed." + std::to_string(index));
}

AnyView chatBubble(AnyView content, bool mine) {
  return content.padding(10)
      .background(mine ? theme::mainColor() : Color::rgb(0.93, 0.93, 0.95))
      .clipShape(RoundedRectangle(14, CornerStyle::Continuous));
}

AnyView chatConversation(const std::shared_ptr<ChatScreenModel>& model, const ChatConversationOptions& options) {
  const auto& rows = model->engine().rows();
  // A row's cell, made when the list builds the row, from the rows the model has then.
  auto cell = [model, ownRow = options.ownRow, otherPartyImage = options.otherPartyImage,
               authorPictures = options.showsAuthorPictures](std::size_t index) -> AnyView {
    const auto& rows = model->engine().rows();
    if (index >= rows.size()) return AnyView(EmptyView());
    const MessageRow& row = rows[index];
    if (ownRow)
      if (std::optional<AnyView> own = ownRow(row, index)) return std::move(*own);
    return ChatViewCell{.model = model,
                        .row = row,
                        .index = index,
                        .otherPartyImage = otherPartyImage,
                        .ownImage = model->ownImage,
                        .authorPictures = authorPictures};
  };
  AnyView list = rows.empty() && model->engine().hasLoaded() ? noMessagePanel("No messages yet", "chat.empty")
                                                             : messageList(model, rows.size(), std::move(cell));

  AnyView input = HStack({.alignment = Bottom, .spacing = 8},
                         {model->isRecording.get()             ? recordingStrip(model)
                          : model->isCancellingRecording.get() ? cancelledRecordingStrip()
                                                               : typingControls(model, options.placeholder),
                          trailingButton(model)})
                      .padding(12);

  std::vector<AnyView> column{AnyView(HeaderView(HeaderTypes::normalWithLiner, options.title, options.back)), list};
  if (options.showsInput) column.push_back(input.background(colors::white));
  return VStack({.spacing = 0}, std::move(column))
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(colors::white).ignoresSafeArea())
      .alert("Yumobra", flag(model, &ChatScreenModel::remindsMicrophone), {{"Ok", ButtonRole::Cancel, {}}},
             "Please allow microphone from settings to record audio")
      .alert("Note", flag(model, &ChatScreenModel::asksResend),
             {{"No", ButtonRole::Cancel, {}}, {"Yes", ButtonRole::Default, [model] { model->resend(); }}},
             "Message failed to send do you want to resend message?")
      .navigationBarHidden(true)
      .accessibilityIdentifier(options.identifier);
}

AnyView chatScreenLifecycle(AnyView screen, std::shared_ptr<void> owner, const std::shared_ptr<ChatScreenModel>& model,
                            std::string screenName,
                            std::function<bool(const platform::foundation::Json& push)> isAboutThisChat) {
  return screen
      .onAppear([owner, model, screenName = std::move(screenName)] {
        activeScreenName = screenName;
        model->engine().appear();
      })
      .onDisappear([owner, model] {
        activeScreenName.clear();
        model->player().stop();
        model->engine().disappear();
      })
      .onReceive(
          NotificationPublisher(NotificationName::chatNotification),
          [owner, model, isAboutThisChat = std::move(isAboutThisChat)](const platform::foundation::Notification& push) {
            if (model->engine().isShown() && push.userInfo.is_object() && isAboutThisChat(push.userInfo))
              model->engine().fetchNow();
          });
}

}  // namespace yumbora
