/*
 * Keeps a program's password state as two values under its registry key, a flag and a digest.
 * Setting and checking both pass the text through HashToHex, so a change to its conversion or
 * letter case would stop stored digests from matching. The flag and the digest are written by
 * separate calls, and CheckPassword does not look at the flag.
 */
#include "PasswordStore.h"

#include "Cp932.h"
#include "Registry.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace {
constexpr const char* kPasswordOn = "PasswordON";
constexpr const char* kPersonKey = "PersonKey";
constexpr std::size_t kMaxPersonKeyBytes = 255;
}  // namespace

bool IsPasswordON(const std::string& registryKey) {
  RegistryKey key(registryKey);
  if (!key.Create()) return false;
  const auto value = key.GetDword(kPasswordOn);
  return value && *value != 0;
}

bool SetPasswordON(const std::string& registryKey, std::uint32_t value) {
  RegistryKey key(registryKey);
  return key.Exists() && key.SetDword(kPasswordOn, value);
}

std::string GetPersonKey(const std::string& registryKey) {
  RegistryKey key(registryKey);
  if (!key.Create()) return {};
  auto value = key.GetString(kPersonKey);
  if (!value || value->size() > kMaxPersonKeyBytes) return {};
  return *value;
}

bool SetPersonKey(const std::string& registryKey, const std::string& password) {
  RegistryKey key(registryKey);
  if (!key.Exists()) return false;
  const std::string digest = HashToHex(kCalgSha1, password);
  if (digest.empty()) {
    // Storing an empty digest would leave the program unprotected while the
    // user believes a password is set; keep the old digest instead, and never
    // leave the flag on without one.
    if (GetPersonKey(registryKey).empty()) key.SetDword(kPasswordOn, 0);
    return false;
  }
  // Success leaves the flag as it was; turning it on or off is a separate SetPasswordON call.
  return key.SetString(kPersonKey, digest);
}

bool CheckPassword(const std::string& registryKey, const std::string& typed) {
  const std::string stored = GetPersonKey(registryKey);
  const std::string digest = HashToHex(kCalgSha1, typed);
  // "" stands for a failed hash as well as for a missing stored digest, so without the first test
  // the two would compare equal.
  return !digest.empty() && digest == stored;
}

bool ComparePersonKey(const std::string& registryKey, const std::string& text) {
  return text == GetPersonKey(registryKey);
}

std::optional<std::vector<unsigned char>> ComputeHash(unsigned algorithm, const void* bytes, std::size_t length) {
  if (algorithm != kCalgSha1) return std::nullopt;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx) return std::nullopt;
  // The buffer has room for the longest digest and is cut to the real size afterwards: 20 bytes
  // for SHA-1, hence 40 hexadecimal characters.
  std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  if (EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 || EVP_DigestUpdate(ctx.get(), bytes, length) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1)
    return std::nullopt;
  digest.resize(size);
  return digest;
}

std::string BytesToHex(const unsigned char* bytes, std::size_t count) {
  std::string out;
  // Two digits and the terminating zero; the byte 10 becomes "0A".
  char buf[3];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
    out += buf;
  }
  return out;
}

std::string HashToHex(unsigned algorithm, const std::string& text) {
  bool ok = true;
  std::string bytes = cp932::fromUtf8(text, &ok);
  if (!ok) bytes = text;
  const auto digest = ComputeHash(algorithm, bytes.data(), bytes.size());
  if (!digest) return {};
  return BytesToHex(digest->data(), digest->size());
}
