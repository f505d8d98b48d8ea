/*
 * Tests a password kept under a registry key as a SHA-1 digest in hex, next to a value that says
 * whether the password is on. IsPasswordON creates a missing key, and SetPasswordON fails until
 * the key exists, so the order of calls matters. The fixture names the key after the running test,
 * which keeps the tests apart.
 */
#include "PasswordStore.h"

#include "Registry.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordStore, Sha1TestVectors) {
  struct Case { const char* text; const char* digest; };
  const Case cases[] = {
      {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
      {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
  };
  for (const auto& c : cases) EXPECT_EQ(HashToHex(kCalgSha1, c.text), c.digest) << c.text;
  // Japanese text is hashed over its code page 932 bytes ("\x82\xA0" for あ).
  const unsigned char sjis[] = {0x82, 0xA0};
  const auto raw = ComputeHash(kCalgSha1, sjis, sizeof sjis);
  ASSERT_TRUE(raw);
  EXPECT_EQ(HashToHex(kCalgSha1, "あ"), BytesToHex(raw->data(), raw->size()));
  EXPECT_EQ(HashToHex(0x8003, "abc"), "");  // only SHA-1 is offered
  // These two characters have no code page 932 form, yet their hashes must differ, so turning both
  // into the same substitute would fail here.
  EXPECT_NE(HashToHex(kCalgSha1, "\xF0\x9F\x98\x80"), HashToHex(kCalgSha1, "\xF0\x9F\x98\x81"));
}

class PasswordStoreKey : public ::testing::Test {
 protected:
  // gtest sets the current test before it constructs the fixture, so the name is available in this
  // initializer.
  std::string key_ = std::string("SOFTWARE\\Orlo\\") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(PasswordStoreKey, NoKeyMeansNoPasswordAndCreatesTheKey) {
  RegistryKey key(key_);
  EXPECT_FALSE(SetPasswordON(key_, 1));  // the key is not created by the writer
  EXPECT_FALSE(key.Exists());
  EXPECT_FALSE(IsPasswordON(key_));
  EXPECT_TRUE(key.Exists());
  EXPECT_TRUE(SetPasswordON(key_, 1));
  EXPECT_TRUE(IsPasswordON(key_));
  EXPECT_EQ(GetPersonKey(key_), "");
}

TEST_F(PasswordStoreKey, StoresTheDigestNotThePassword) {
  // Called for its side effect of creating the key.
  IsPasswordON(key_);
  ASSERT_TRUE(SetPasswordON(key_, 1));
  ASSERT_TRUE(SetPersonKey(key_, "abc"));
  EXPECT_EQ(GetPersonKey(key_), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  RegistryKey key(key_);
  EXPECT_EQ(key.GetString("PersonKey"), "A9993E364706816ABA3E25717850C26C9CD0D89D");

  struct Case { const char* typed; bool accepted; };
  const Case cases[] = {{"abc", true}, {"ABC", false}, {"", false}, {"abcd", false}};
  for (const auto& c : cases) EXPECT_EQ(CheckPassword(key_, c.typed), c.accepted) << c.typed;
  EXPECT_TRUE(ComparePersonKey(key_, "A9993E364706816ABA3E25717850C26C9CD0D89D"));
  // ComparePersonKey expects a digest, not the typed text, so the password itself does not match.
  EXPECT_FALSE(ComparePersonKey(key_, "abc"));

  // Removing the password stores the digest of the empty text.
  ASSERT_TRUE(SetPasswordON(key_, 0));
  ASSERT_TRUE(SetPersonKey(key_, ""));
  EXPECT_EQ(GetPersonKey(key_), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  EXPECT_FALSE(IsPasswordON(key_));
}

TEST_F(PasswordStoreKey, ValuesOfTheWrongTypeDoNotCount) {
  RegistryKey key(key_);
  // The flag counts only as a number; the text "1" reads as off.
  ASSERT_TRUE(key.SetString("PasswordON", "1"));
  EXPECT_FALSE(IsPasswordON(key_));
  ASSERT_TRUE(key.SetDword("PersonKey", 5));
  EXPECT_EQ(GetPersonKey(key_), "");
  // A text of 256 characters is not accepted as a digest and reads as empty. An empty password
  // must still be refused then, which the last check makes sure of.
  ASSERT_TRUE(key.SetString("PersonKey", std::string(256, 'A')));
  EXPECT_EQ(GetPersonKey(key_), "");
  EXPECT_FALSE(CheckPassword(key_, ""));
}

}  // namespace
