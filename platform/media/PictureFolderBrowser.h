#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/media/PictureFolder.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"

namespace platform::media {

// The photo library of a desktop: the folders and picture files under `root`, one folder at a time. A tap on a
// folder opens it, "Back" goes up (never above the root), a tap on a picture hands its path to `onPick`, which
// tells the answer it is given false when the picture can't be opened (the browser then says so and stays), and
// "Cancel" calls `onCancel`.
using PictureFolderPick = std::function<void(const std::filesystem::path&, std::function<void(bool opened)>)>;

struct PictureFolderBrowser : ui::View<PictureFolderBrowser> {
  std::filesystem::path root;
  PictureFolderPick onPick;
  std::function<void()> onCancel;
  PictureFolderLimits limits{};
  ui::State<std::string> folder{std::string()};
  ui::State<std::string> problem{std::string()};
  // Shown over the whole window, it keeps its bar below the window's top edge.
  ui::Environment<ui::EdgeInsets> safeArea{&ui::EnvironmentValues::safeAreaInsets};

  PictureFolderBrowser(std::filesystem::path root, PictureFolderPick onPick, std::function<void()> onCancel,
                       PictureFolderLimits limits = {})
      : root(std::move(root)), onPick(std::move(onPick)), onCancel(std::move(onCancel)), limits(limits) {}

  ui::AnyView body() const;
};

}  // namespace platform::media
