// The raise socket: a request reaches the listener, a stale socket is replaced, a folder of
// any path length works, and a second start with nobody listening hears so.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/raise_link.h"

namespace lumora {
namespace {

// Works the raise socket from both ends in one process, in a fresh temporary folder for each test
// so that no two share a socket. Listen puts the socket in the folder, AskToRaise needs a listener
// there to succeed, and TakeRequests reports whether anything was asked since it was last called.
// The tests wait on the listener's descriptor before taking requests.
class RaiseLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-raise-XXXXXX").string();
    // mkdtemp writes the real name over the X's in the string itself, so dir_ can be set only
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  // Gives up after five seconds, so a lost request fails the test instead of hanging it.
  return ::poll(&p, 1, 5000) == 1;
}

TEST_F(RaiseLinkTest, ARequestReachesTheListenerOnce) {
  Result<RaiseListener> listener = RaiseListener::Listen(dir_);
  ASSERT_TRUE(listener.ok()) << listener.message();
  EXPECT_FALSE(listener->TakeRequests()) << "nothing asked yet";
  ASSERT_TRUE(AskToRaise(dir_).ok());
  ASSERT_TRUE(AskToRaise(dir_).ok());
  ASSERT_TRUE(Readable(listener->fd()));
  EXPECT_TRUE(listener->TakeRequests());
  EXPECT_FALSE(listener->TakeRequests()) << "both requests were taken at once";
  // Masks out all but the bits for other users: 0750 would leave 0 and pass, 0755 would leave 5
  // and fail.
  EXPECT_EQ(std::filesystem::status(dir_ / kRaiseSocketName).permissions() &
                std::filesystem::perms::others_all,
            std::filesystem::perms::none);
}

TEST_F(RaiseLinkTest, NobodyListeningIsAnErrorAndTheSocketGoesWithTheListener) {
  EXPECT_FALSE(AskToRaise(dir_).ok());
  {
    Result<RaiseListener> listener = RaiseListener::Listen(dir_);
    ASSERT_TRUE(listener.ok());
    EXPECT_TRUE(std::filesystem::exists(dir_ / kRaiseSocketName));
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / kRaiseSocketName));
  EXPECT_FALSE(AskToRaise(dir_).ok());
}

TEST_F(RaiseLinkTest, AStaleSocketIsReplaced) {
  // The unnamed stream closes at the end of this statement, so a plain file already occupies the
  // socket's path when Listen runs.
  std::ofstream(dir_ / kRaiseSocketName) << "left over";
  Result<RaiseListener> listener = RaiseListener::Listen(dir_);
  ASSERT_TRUE(listener.ok()) << listener.message();
  ASSERT_TRUE(AskToRaise(dir_).ok());
  ASSERT_TRUE(Readable(listener->fd()));
  EXPECT_TRUE(listener->TakeRequests());
}

TEST_F(RaiseLinkTest, AFolderPathLongerThanASocketAddressWorks) {
  std::filesystem::path deep = dir_;
  // Six names of 30 letters, each with a separator, add 186 characters to dir_, well past the 108
  // bytes a Linux socket address has for its path.
  for (int i = 0; i < 6; ++i) deep /= std::string(30, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  ASSERT_GT(deep.string().size(), 108u);
  Result<RaiseListener> listener = RaiseListener::Listen(deep);
  ASSERT_TRUE(listener.ok()) << listener.message();
  ASSERT_TRUE(AskToRaise(deep).ok());
  ASSERT_TRUE(Readable(listener->fd()));
  EXPECT_TRUE(listener->TakeRequests());
}

TEST_F(RaiseLinkTest, AMissingFolderIsAnErrorThatNamesIt) {
  const Result<RaiseListener> listener = RaiseListener::Listen(dir_ / "gone");
  ASSERT_FALSE(listener.ok());
  EXPECT_NE(listener.message().find("gone"), std::string::npos);
}

}  // namespace
}  // namespace lumora
