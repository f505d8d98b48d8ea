// The start-up password of a program: per user, a flag that a password is set
// and the upper-case hexadecimal SHA-1 digest of the password, under the
// program's registry key. The password itself is never stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The programs' registry keys.
inline constexpr const char* kChartClientRegistryKey = "SOFTWARE\\Orlo\\ソラベル Ver4";
inline constexpr const char* kAppointmentClientRegistryKey = "SOFTWARE\\Orlo\\カナリエ Ver4";
inline constexpr const char* kAcupointRegistryKey = "SOFTWARE\\Orlo\\ポルタナ Ver4";
inline constexpr const char* kChartServerRegistryKey = "SOFTWARE\\Orlo\\ソラベルサーバー Ver4";
inline constexpr const char* kAppointmentServerRegistryKey = "SOFTWARE\\Orlo\\カナリエサーバー Ver4";

// The digest algorithm identifier the store passes (SHA-1).
inline constexpr unsigned kCalgSha1 = 0x00008004;

// PasswordON is a non-zero number (the key is created when missing).
bool IsPasswordON(const std::string& registryKey);
// Writes PasswordON when the key exists; false when it could not be written.
bool SetPasswordON(const std::string& registryKey, std::uint32_t value);
// The stored digest; empty when missing, not text or longer than 255 bytes.
std::string GetPersonKey(const std::string& registryKey);
// Stores the digest of the password (of the empty text when the password is
// removed) when the key exists. When no digest can be made nothing is stored,
// a flag left without a stored digest is cleared, and the result is false.
bool SetPersonKey(const std::string& registryKey, const std::string& password);
// The digest of the typed text equals the stored one exactly.
bool CheckPassword(const std::string& registryKey, const std::string& typed);
// The text equals the stored digest as it stands.
bool ComparePersonKey(const std::string& registryKey, const std::string& text);

// The digest of the text's code page 932 bytes in upper-case hexadecimal;
// empty when it cannot be made or the algorithm is unknown. A text that code
// page 932 cannot hold is hashed over its UTF-8 bytes, so that two such
// texts never share a digest through "?" replacements.
std::string HashToHex(unsigned algorithm, const std::string& text);
std::optional<std::vector<unsigned char>> ComputeHash(unsigned algorithm, const void* bytes, std::size_t length);
std::string BytesToHex(const unsigned char* bytes, std::size_t count);
