#include "shell/UnpackingDialog.h"

#include <algorithm>

#include "engine/CoursewarePackage.h"
#include "modes/AppContext.h"
#include "modes/ShellOperations.h"
#include "platform/Platform.h"
#include "shell/DialogTemplates.h"
#include "shell/ProgramShell.h"

namespace lrx {
namespace {

constexpr std::uint32_t kSliceTimer = 1;
// A slice ends after this long or this many bytes, whichever comes first: the
// window stays responsive on a slow card, and a fast disk is not held up by
// the loop in between. The clock is looked at every piece.
constexpr std::uint32_t kSliceMs = 40;
constexpr std::uint64_t kSliceBytes = 4u << 20;
constexpr std::uint64_t kPieceBytes = 64u << 10;
// What the name's line holds.
constexpr int kNameColumns = 24;

bool Running(const PackageUnpacking* u) { return u->state() == PackageUnpacking::State::kRunning; }

}  // namespace

std::u16string ShortenedName(std::u16string_view name, int columns) {
  auto width = [](char16_t c) { return c < 0x80 ? 1 : 2; };
  int total = 0;
  for (char16_t c : name) total += width(c);
  if (total <= columns) return std::u16string(name);
  // The end keeps up to a third of the line, the start what is left beside
  // the "…"; a surrogate pair is never split.
  const int room = columns - 2;
  int tailWidth = 0;
  std::size_t tail = name.size();
  while (tail > 0 && tailWidth + width(name[tail - 1]) <= room / 3) {
    tailWidth += width(name[tail - 1]);
    --tail;
  }
  if (tail < name.size() && name[tail] >= 0xDC00 && name[tail] <= 0xDFFF) tailWidth -= width(name[tail++]);
  int headWidth = 0;
  std::size_t head = 0;
  while (head < tail && headWidth + width(name[head]) <= room - tailWidth) {
    headWidth += width(name[head]);
    ++head;
  }
  if (head > 0 && name[head - 1] >= 0xD800 && name[head - 1] <= 0xDBFF) --head;
  return std::u16string(name.substr(0, head)) + u"…" + std::u16string(name.substr(tail));
}

UnpackingDialog::UnpackingDialog(PackageUnpacking* unpacking, std::u16string_view packageName)
    : unpacking_(unpacking), name_(packageName) {
  softKeyBar = CurrentProfile().dialogs.unpackingBar;
}

int UnpackingDialog::OnInitDialog() {
  window->SetText(IDC_UNPACKING_NAME, ShortenedName(name_, kNameColumns));
  // A package that unpacks within one slice never shows the box.
  if (Slice()) {
    EndDialog(IDOK);
    return 0;
  }
  ShowProgress();
  if (!window->SetTimer(kSliceTimer, 0)) {
    // A host without timers: the box cannot be kept up to date, so the
    // unpacking is carried to its end before it shows.
    while (!Slice()) {
    }
    EndDialog(IDOK);
    return 0;
  }
  return 1;
}

void UnpackingDialog::OnOK() {}

std::intptr_t UnpackingDialog::OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
  if (message != WM_TIMER || wParam != kSliceTimer) return 0;
  if (Slice()) {
    ShowProgress();
    EndDialog(IDOK);
  } else {
    ShowProgress();
  }
  return 1;
}

bool UnpackingDialog::Slice() {
  const std::uint32_t start = HasPlatform() ? Sys().TickCount() : 0;
  const std::uint64_t before = unpacking_->BytesWritten();
  while (Running(unpacking_)) {
    unpacking_->Continue(kPieceBytes);
    if (unpacking_->BytesWritten() - before >= kSliceBytes) break;
    if (HasPlatform() && Sys().TickCount() - start >= kSliceMs) break;
  }
  return !Running(unpacking_);
}

void UnpackingDialog::ShowProgress() {
  if (!window) return;
  const std::uint64_t total = unpacking_->BytesToWrite();
  const std::uint64_t done = unpacking_->BytesWritten();
  int value = kProgressScale;
  if (Running(unpacking_) && total > 0)
    value = static_cast<int>(std::min<std::uint64_t>(done, total) * kProgressScale / total);
  window->SetProgress(IDC_UNPACKING_PROGRESS, value);
}

void ProgramShell::RunUnpackingDialog(AppContext*, PackageUnpacking* unpacking, std::u16string_view packageName) {
  if (!unpacking) return;
  UnpackingDialog dialog(unpacking, packageName);
  // Without a dialog the unpacking is carried to its end all the same.
  if (ModalDialog::DoModal(&dialog, IDD_UNPACKING) < 0) {
    while (Running(unpacking)) unpacking->Continue(UINT64_MAX);
  }
}

}  // namespace lrx
