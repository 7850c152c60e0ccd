// Signer: runs the project's signing command on a finished installer file before it is moved into
// place, and accepts the result only when the signer left the payload alone and the file verifies.
#pragma once

#include <string>

namespace tarvopack {

// Empty when command can sign: it names the file as %1 (and may name a signed copy as %2; %% is a
// percent sign); else why not.
std::string CheckSignCommand(const std::string& command);

// The command with %1, %2 and %% replaced (the paths as they are: the command quotes them).
std::string ExpandSignCommand(const std::string& command, const std::string& file,
                              const std::string& signedCopy);

// Runs command on path, a finished file of realEnd bytes (its recorded length). A command that
// names %2 writes a signed copy, which then replaces path. The signed file must keep every byte
// from the end of the head the checksum skips up to realEnd (a signer changes the PE checksum and
// the certificate-table entry there and appends its table after the end) and must verify.
// False with a reason; path may then hold anything (the caller removes it).
bool SignFile(const std::string& command, const std::string& path, std::string& error);

}  // namespace tarvopack
