// The crypto stand-in (SHA-256, secure random bytes, base64) and the audio session's control face.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/PlatformContext.h"
#include "platform/avfaudio/AudioSessionControl.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/SHA256.h"
#include "platform/crypto/SecRandom.h"
#include "platform/crypto/SecRandomControl.h"

// A few bytes from the ends of the digest are compared here; the sign-in tests compare whole
// digests as hex text.
TEST(SHA256, MatchesThePublishedVectors) {
  // FIPS 180-2 appendix B.1, and the digest of no bytes.
  const SHA256Digest abc = SHA256::hash(dataFromString("abc"));
  EXPECT_EQ(abc[0], 0xba);
  EXPECT_EQ(abc[1], 0x78);
  EXPECT_EQ(abc[31], 0xad);
  // Empty input is valid and has a digest of its own, not 32 zero bytes.
  const SHA256Digest empty = SHA256::hash({});
  EXPECT_EQ(empty[0], 0xe3);
  EXPECT_EQ(empty[31], 0x55);
}

TEST(Base64, EncodesTheRFC4648Vectors) {
  // The lengths 0 to 6 go through each remainder of three twice or more: one byte left over gives
  // "==", two give "=", and none gives no padding.
  const std::pair<const char*, const char*> rows[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},    {"foo", "Zm9v"},
                                                      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [input, encoded] : rows) EXPECT_EQ(base64EncodedString(dataFromString(input)), encoded) << input;
  // The bits split into 62, 63 and 60, which are "+", "/" and "8" in the standard alphabet. The
  // URL alphabet would give "-" and "_" for the first two.
  EXPECT_EQ(base64EncodedString(Data{0xFB, 0xFF}), "+/8=");
}

TEST(SecRandom, GivesRandomBytesUntilMadeToFail) {
  PlatformContext context;
  // Both buffers start out equal, so they can differ only if bytes were really written.
  Data first(32, 0), second(32, 0);
  EXPECT_EQ(SecRandomCopyBytes(first.size(), first.data()), errSecSuccess);
  EXPECT_EQ(SecRandomCopyBytes(second.size(), second.data()), errSecSuccess);
  EXPECT_NE(first, second);

  SecRandomControl::setFailure(-25291);
  // Filled with 7 so that a write by a failing call would show.
  Data untouched(8, 7);
  EXPECT_EQ(SecRandomCopyBytes(untouched.size(), untouched.data()), -25291);
  // The failure is not used up by one call; it lasts until it is cleared with an empty value.
  EXPECT_EQ(SecRandomCopyBytes(untouched.size(), untouched.data()), -25291);
  EXPECT_EQ(untouched, Data(8, 7));

  SecRandomControl::setFailure(std::nullopt);
  EXPECT_EQ(SecRandomCopyBytes(untouched.size(), untouched.data()), errSecSuccess);
}

TEST(AudioSession, FailsTheNextOrEveryCallAsToldAndKeepsItsStateOnFailure) {
  PlatformContext context;
  auto& session = AVAudioSession::sharedInstance();
  ErrorPtr error;
  // Next covers a single call: the first change fails and the same change then succeeds.
  AudioSessionControl::failCategoryChanges(AudioSessionControl::Failure::Next);
  EXPECT_FALSE(session.setCategoryModeOptions(AVAudioSessionCategoryPlayback, AVAudioSessionModeDefault, 1, &error));
  ASSERT_TRUE(error);
  // The failed change left the category at its starting value instead of applying it in part.
  EXPECT_EQ(session.category(), AVAudioSessionCategorySoloAmbient);
  // The error pointer may be null when the caller has no use for the reason. The options value 1
  // is MixWithOthers, as the check below shows.
  EXPECT_TRUE(session.setCategoryModeOptions(AVAudioSessionCategoryPlayback, AVAudioSessionModeDefault, 1, nullptr));
  EXPECT_EQ(session.category(), AVAudioSessionCategoryPlayback);
  EXPECT_EQ(session.categoryOptions(), AVAudioSessionCategoryOptionMixWithOthers);

  // Every goes on failing activations until it is set back to None.
  AudioSessionControl::failActivations(AudioSessionControl::Failure::Every);
  EXPECT_FALSE(session.setActiveWithOptions(true, 0, nullptr));
  EXPECT_FALSE(session.setActiveWithOptions(true, 0, nullptr));
  EXPECT_FALSE(session.isActive());
  AudioSessionControl::failActivations(AudioSessionControl::Failure::None);
  EXPECT_TRUE(session.setActiveWithOptions(true, 0, nullptr));
  EXPECT_TRUE(session.isActive());

  const auto calls = AudioSessionControl::calls();
  // Failed calls are logged too: two category changes and three activations make five, in the
  // order they were made.
  ASSERT_EQ(calls.size(), 5u);
  std::vector<bool> succeeded;
  for (const auto& c : calls) succeeded.push_back(c.succeeded);
  EXPECT_EQ(succeeded, (std::vector<bool>{false, true, false, false, true}));
}
