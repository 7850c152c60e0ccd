// KMsgBoxOptions: flags, button sets and default captions of the message box.
#include "ui/KMsgBoxOptions.h"

#include "util/KSUB.h"

namespace msgbox {

std::vector<ButtonSlot> ButtonsForFlags(unsigned flags) {
  // Yes and No use caption fields 2 and 3, their places in kDefaultButtonCaptions.
  switch (flags & kButtonSetMask) {
    case kButtonsOkCancel:
      return {{0, kResultOk}, {1, kResultCancel}};
    case kButtonsYesNo:
      return {{2, kResultYes}, {3, kResultNo}};
    default:
      return {{0, kResultOk}};
  }
}

std::string ButtonCaption(const std::string& captions, int field) {
  return SUB::Field(captions, field, "");
}

int StandardIconForFlags(unsigned flags) {
  switch (flags & kIconMask) {
    case kIconStop:
      return 32513;
    case kIconQuestion:
      return 32514;
    case kIconExclamation:
      return 32515;
    default:
      return 0;
  }
}

unsigned BoxFlags(int mode, int charset, unsigned flags) {
  // Bits are only added, never cleared, so flags the caller set stay.
  if (mode == 2) flags |= kNoClose;
  if (charset == kCharsetHebrew || charset == kCharsetArabic) flags |= kRightAlign | kRtlReading;
  return flags;
}

std::string WrapperCaption(const std::string& caption, int captionField) {
  // Only an empty caption is replaced; kCaptionError, kCaptionAttention and kCaptionConfirm pick
  // fields 0 to 2.
  return caption.empty() ? SUB::Field(kDefaultWindowCaptions, captionField, "") : caption;
}

std::string WrapperButtons(const std::string& buttonCaptions) {
  // Any nonempty list is used as given, even with fewer than seven fields.
  return buttonCaptions.empty() ? std::string(kDefaultButtonCaptions) : buttonCaptions;
}

}  // namespace msgbox
