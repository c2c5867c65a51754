#pragma once
// Raw datagrams to a program's message socket, as a foreign or forged sender would send them.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace velquor::test {

// Sends bytes to the socket at path; with asUid the datagram carries explicit
// credentials of that uid (only root may name another uid). False when the
// kernel refused the send.
bool SendDatagram(const std::filesystem::path& path, const std::string& bytes, std::optional<uid_t> asUid = {});

// A well-formed message of the protocol, as bytes.
std::string MessageBytes(unsigned message, long long wParam, long long lParam);

}  // namespace velquor::test
