// LangDefaults: the stub's own text for every language key it reads, used wherever a language
// block lacks the key; the builder knows the stub's keys from the same table.
#pragma once

#include <string>

#include "ui/KMsgBoxOptions.h"

namespace payload {

inline constexpr const char* kLangTitle = "Tarvo Installation Suite";  // s0
inline constexpr const char* kLangExtracting = "Extracting Files...";  // s1
inline constexpr const char* kLangTempNotice =                         // s2
    "Tarvo will extract files to your Temp Drive (<DRIVE>)<P>";
inline constexpr const char* kLangLowSpace =  // s3
    "Limited Free Space on your Temp Drive! (<DRIVE>)<P>";
inline constexpr const char* kLangSpaceRequired =  // s4
    "<P>Estimated space required on your Temp drive is: <T>  <SPACE_REQ> MB<P>";
inline constexpr const char* kLangSpaceAvailable =  // s5
    "Free space available on your Temp drive is: <T>  <SPACE_AVAIL> MB<P>";
inline constexpr const char* kLangContinue = "<P>Continue with Setup?<P>";  // s6
inline constexpr const char* kLangBadCrc =                                  // s7
    "Bad CRC!<P>This indicates that your setup file might be corrupted...";
inline constexpr const char* kLangInsertDisk =  // s8
    "Please insert <B>DISK #<DISK_NUM></B> and press OK to continue";
inline constexpr const char* kLangDownloading = "Downloading File...";  // s10
inline constexpr const char* kLangDownloadQuestion =                    // s11
    "<b>INTERNET DOWNLOAD</b><p><p>Tarvo will download the Setup File from the Internet...<p>"
    "Please make sure your Internet connection is properly set.<p><p>Continue with Setup?<p><P>"
    "Size: <SIZE> MB<P>";
inline constexpr const char* kLangNoConnection =  // s12
    "No valid Internet Connection.<p>Can not Download File!";
// BtnText: the captions of the seven buttons, the message box's own fallback.
inline constexpr const char* kLangButtons = msgbox::kDefaultButtonCaptions;
inline constexpr const char* kLangError = "Error";
inline constexpr const char* kLangAttention = "Attention";
inline constexpr const char* kLangConfirm = "Confirm";
inline constexpr const char* kLangCharset = "0";
inline constexpr const char* kLangFontSize = "8";
inline constexpr const char* kLangFontName = "Tahoma";

struct LangDefault {
  const char* key;
  const char* text;
};

// Every key the stub reads, in the order a language section usually lists them.
inline constexpr LangDefault kLangDefaults[] = {
    {"s0", kLangTitle},
    {"s1", kLangExtracting},
    {"s2", kLangTempNotice},
    {"s3", kLangLowSpace},
    {"s4", kLangSpaceRequired},
    {"s5", kLangSpaceAvailable},
    {"s6", kLangContinue},
    {"s7", kLangBadCrc},
    {"s8", kLangInsertDisk},
    {"s10", kLangDownloading},
    {"s11", kLangDownloadQuestion},
    {"s12", kLangNoConnection},
    {"BtnText", kLangButtons},
    {"Error", kLangError},
    {"Attention", kLangAttention},
    {"Confirm", kLangConfirm},
    {"Charset", kLangCharset},
    {"FontSize", kLangFontSize},
    {"FontName", kLangFontName},
};

// The stub's text for key (the letter case of keys is ignored, as the language lookup does);
// nullptr for a key the stub does not read.
const char* DefaultLangText(const std::string& key);

}  // namespace payload
