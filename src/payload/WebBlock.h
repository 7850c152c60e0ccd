// WebBlock: the third header block "|address|file|always|token|size|" of a web installer and of
// the setup file it downloads, read and written in this one place.
#pragma once

#include <string>

namespace payload {

struct WebFields {
  std::string address;
  std::string fileName;
  bool alwaysDownload = false;
  std::string scrambledToken;  // the web token in its stored form
  std::string fileSize;        // decimal bytes; empty in the setup file's own block
};

// The fields of a block as stored; a missing field reads as empty text (and not "always").
WebFields ParseWebBlock(const std::string& block);
// Empty error on success.
std::string BuildWebBlock(const WebFields& fields, std::string& error);

}  // namespace payload
