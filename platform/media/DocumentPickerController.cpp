/*
 * Runs one document pick from appearance to outcome. When the picker appears it hands itself to
 * the installed backend, which later calls back with chosen files or a cancel. Chosen files are
 * filtered by type and copied into a folder of this process, and the copies' paths go to the
 * delegate. The first outcome sets the finished flag and later ones are ignored, so a picker
 * reports at most once.
 */
#include "platform/media/DocumentPickerController.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "platform/foundation/RunLoop.h"

#include <unistd.h>

namespace platform::media {

namespace {

std::shared_ptr<DocumentPickerBackend>& installed() {
  static std::shared_ptr<DocumentPickerBackend> backend;
  return backend;
}

std::string lowercaseExtension(const std::filesystem::path& path) {
  auto extension = path.extension().string();
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Import mode: the app works on its own copy, in a folder of this process that holds the last pick's copies only.
std::optional<std::filesystem::path> importedCopy(const std::filesystem::path& file) {
  std::error_code error;
  const auto inbox = DocumentPickerController::importFolder();
  std::filesystem::create_directories(inbox, error);
  if (error) return std::nullopt;
  const auto copy = inbox / file.filename();
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, error);
  if (error) return std::nullopt;
  return copy;
}

}  // namespace

void DocumentPickerDelegate::documentPickerWasCancelled(DocumentPickerController& picker) { picker.dismissSelf(true); }

void DocumentPickerBackend::install(std::shared_ptr<DocumentPickerBackend> backend) {
  installed() = std::move(backend);
}

DocumentPickerBackend& DocumentPickerBackend::current() {
  auto& backend = installed();
  if (!backend) backend = std::make_shared<FileDocumentPickerBackend>();
  return *backend;
}

DocumentPickerController::DocumentPickerController(std::vector<std::string> documentTypes)
    : documentTypes_(std::move(documentTypes)) {
  setModalPresentationStyle(ui::uikit::ModalPresentationStyle::FormSheet);
}

// Case does not matter: Report.PDF yields .pdf and passes if the PDF type was asked for. A type
// other than PDF matches nothing.
bool DocumentPickerController::accepts(const std::filesystem::path& path) const {
  const auto extension = lowercaseExtension(path);
  return std::any_of(documentTypes_.begin(), documentTypes_.end(),
                     [&](const std::string& type) { return type == kDocumentTypePDF && extension == ".pdf"; });
}

void DocumentPickerController::viewDidAppear(bool) {
  if (!finished_) DocumentPickerBackend::current().pickerDidAppear(*this);
}

std::filesystem::path DocumentPickerController::importFolder() {
  std::error_code error;
  auto temporary = std::filesystem::temp_directory_path(error);
  if (error) temporary = "/tmp";
  return temporary / ("yumbora-inbox-" + std::to_string(::getpid()));
}

void DocumentPickerController::pick(const std::vector<std::filesystem::path>& files) {
  if (finished_) return;
  std::error_code cleared;
  // Emptied before the files are looked at, so earlier copies go even when this pick yields none.
  std::filesystem::remove_all(importFolder(), cleared);
  std::vector<std::filesystem::path> copies;
  for (const auto& file : files) {
    std::error_code error;
    // A refused file, or one that fails to copy, is skipped without ending the pick: one good file
    // out of three is still a pick.
    if (!accepts(file) || !std::filesystem::is_regular_file(file, error)) continue;
    if (auto copy = importedCopy(file)) copies.push_back(std::move(*copy));
  }
  // The finished flag is still unset here; setting it earlier would make cancelPicking return
  // without telling the delegate.
  if (copies.empty()) {
    cancelPicking();
    return;
  }
  // Set before the delegate is called, so a pick or cancel made from inside the callback does
  // nothing.
  finished_ = true;
  // The delegate's dismissal may release the last owner of this controller.
  auto keep = weak_from_this().lock();
  if (delegate_)
    delegate_->documentPickerDidPickDocumentsAt(*this, copies);
  else
    dismissSelf(true);
}

void DocumentPickerController::cancelPicking() {
  if (finished_) return;
  finished_ = true;
  auto keep = weak_from_this().lock();
  if (delegate_)
    delegate_->documentPickerWasCancelled(*this);
  else
    dismissSelf(true);
}

FileDocumentPickerBackend::FileDocumentPickerBackend(std::optional<std::filesystem::path> path)
    : path_(std::move(path)) {}

void FileDocumentPickerBackend::pickerDidAppear(DocumentPickerController& picker) {
  std::optional<std::filesystem::path> path = path_;
  if (!path)
    if (const char* configured = std::getenv("YUMBORA_PICKER_DOCUMENT"); configured && *configured) path = configured;
  // If the picker is gone before the posted task runs, the lock gives null and nothing is
  // reported.
  std::weak_ptr<ui::uikit::ViewController> weak = picker.weak_from_this();
  // Reported after the appearance, never while the view tree is being brought up to date.
  foundation::RunLoop::main().post([weak, path] {
    auto shown = std::dynamic_pointer_cast<DocumentPickerController>(weak.lock());
    if (!shown) return;
    if (!path) {
      shown->cancelPicking();
      return;
    }
    shown->pick({*path});
  });
}

}  // namespace platform::media
