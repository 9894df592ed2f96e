#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/uikit/SystemModalController.h"

namespace platform::media {

class DocumentPickerController;

// The document type of PDF files.
inline constexpr const char* kDocumentTypePDF = "com.adobe.pdf";

// Told how the person left the picker. A delegate that does not handle a cancel lets the picker close itself;
// one that handles a pick closes it itself.
class DocumentPickerDelegate {
public:
  virtual ~DocumentPickerDelegate() = default;
  virtual void documentPickerDidPickDocumentsAt(DocumentPickerController& picker,
                                                const std::vector<std::filesystem::path>& urls) = 0;
  virtual void documentPickerWasCancelled(DocumentPickerController& picker);
};

// Where the person's choice comes from: the file backend on this machine, or one a test installs.
class DocumentPickerBackend {
public:
  virtual ~DocumentPickerBackend() = default;
  // The picker is on screen; the backend reports the choice later through DocumentPickerController::pick or
  // cancelPicking.
  virtual void pickerDidAppear(DocumentPickerController& picker) = 0;

  // The backend pickers use; the file backend until another is installed. Null puts the file backend back.
  static void install(std::shared_ptr<DocumentPickerBackend> backend);
  static DocumentPickerBackend& current();
};

// The system document picker in import mode: the chosen files of the given document types are copied for the
// app, and the copies' paths are what the delegate is told.
class DocumentPickerController : public ui::uikit::SystemModalController {
public:
  explicit DocumentPickerController(std::vector<std::string> documentTypes);
  std::string className() const override { return "UIDocumentPickerViewController"; }

  const std::vector<std::string>& documentTypes() const { return documentTypes_; }
  // Whether the file at `path` is of one of the picker's types (read from its name's extension).
  bool accepts(const std::filesystem::path& path) const;
  // Not owned, as the platform's delegates are weak.
  DocumentPickerDelegate* delegate() const { return delegate_; }
  void setDelegate(DocumentPickerDelegate* delegate) { delegate_ = delegate; }

  void viewDidAppear(bool animated) override;

  // What the backend reports: the person chose `files` (those of other types are left out; none left is a
  // cancel), or left without a choice.
  void pick(const std::vector<std::filesystem::path>& files);
  // Where picked files are copied; each pick replaces the copies of the one before.
  static std::filesystem::path importFolder();
  void cancelPicking();
  bool isFinished() const { return finished_; }

private:
  std::vector<std::string> documentTypes_;
  DocumentPickerDelegate* delegate_ = nullptr;
  bool finished_ = false;
};

// The picker on this machine: shortly after it shows, the person chooses the file at `path`
// ($YUMBORA_PICKER_DOCUMENT when no path is given), or cancels when there is none.
class FileDocumentPickerBackend final : public DocumentPickerBackend {
public:
  explicit FileDocumentPickerBackend(std::optional<std::filesystem::path> path = std::nullopt);
  void pickerDidAppear(DocumentPickerController& picker) override;

private:
  std::optional<std::filesystem::path> path_;
};

}  // namespace platform::media
