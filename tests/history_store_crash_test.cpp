// The store killed at random moments: a child process saves draws in a loop and confirms each
// committed save on a pipe; it is killed with SIGKILL, and every confirmed save must be in the
// store afterwards, with SQLite's quick_check ok. Some children start on an empty folder, so
// that kills also fall inside the first start's creation of the history, whose leftovers the
// next start removes. 20 kills by default; LUMORA_CRASH_KILLS asks for more.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "history/history_store.h"
#include "tests/history_fixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using fixture::DrawNumber;

constexpr int kDefaultKills = 20;
constexpr int kFreshFolderEvery = 4;  // every fourth child starts on an empty folder
constexpr int kLongestLifeMs = 100;
// A child saves well under this many draws before it is killed; a history closer to the most
// it may hold is left behind for a new one, so that no child ever runs out of room.
constexpr int kRoomForAChild = 5000;

int Kills() {
  const char* asked = std::getenv("LUMORA_CRASH_KILLS");
  const int kills = asked ? std::atoi(asked) : kDefaultKills;
  return kills > 0 ? kills : kDefaultKills;
}

// The child: open, then append draw j = DrawNumber(j) at every index j until killed, writing
// each index to `confirm` once its save has committed.
[[noreturn]] void SaveUntilKilled(const fs::path& dir, int confirm) {
  Result<HistoryStore> store = HistoryStore::Open(dir);
  if (!store.ok()) ::_exit(2);
  Result<Game> game = store->Load();
  if (!game.ok()) ::_exit(3);
  DrawHistory history = HistoryFromGame(std::move(*game));
  YearTable table = BuildYearTable(history);
  while (DrawCount(history) < kMaxDrawCount) {
    const std::int32_t index = DrawCount(history);
    if (!store->StoreDraw(history, table, kYearRows, DrawNumber(index)).ok()) ::_exit(4);
    if (::write(confirm, &index, sizeof index) != sizeof index) ::_exit(5);
  }
  ::_exit(0);
}

std::string QuickCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "(could not open)";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return verdict;
}

TEST(StoreCrashTest, EveryConfirmedSaveSurvivesAKillAtAnyMoment) {
  char pattern[] = "/tmp/lumora-crash-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  fs::path dir = root / "data";
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifeUs(0, kLongestLifeMs * 1000);
  SCOPED_TRACE("seed " + std::to_string(seed));

  const int kills = Kills();
  int confirmedSaves = 0;
  int highestConfirmed = -1;
  for (int kill = 0; kill < kills; ++kill) {
    const bool fresh = kill % kFreshFolderEvery == kFreshFolderEvery - 1;
    const fs::path target = fresh ? root / ("fresh-" + std::to_string(kill)) : dir;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveUntilKilled(target, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(lifeUs(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

    std::int32_t index = 0;
    int lastConfirmed = -1;
    while (::read(pipeFds[0], &index, sizeof index) == sizeof index) {
      lastConfirmed = index;
      ++confirmedSaves;
    }
    ::close(pipeFds[0]);
    if (!fresh) highestConfirmed = std::max(highestConfirmed, lastConfirmed);
    const int mustHold = fresh ? lastConfirmed : highestConfirmed;

    // What the next start finds: the history whole, with every confirmed save.
    SCOPED_TRACE("kill " + std::to_string(kill) + (fresh ? " during a first start" : ""));
    Result<HistoryStore> store = HistoryStore::Open(target);
    ASSERT_TRUE(store.ok()) << store.message();
    Result<Game> game = store->Load();
    ASSERT_TRUE(game.ok()) << game.message();
    ASSERT_GT(static_cast<int>(game->draws.size()), mustHold);
    const std::vector<Draw> builtIn = BuiltInDraws();
    for (std::size_t j = 0; j < game->draws.size(); ++j) {
      ASSERT_EQ(game->draws[j], j < builtIn.size() ? builtIn[j] : DrawNumber(static_cast<int>(j)))
          << "draw " << j;
    }
    const bool nearlyFull = static_cast<int>(game->draws.size()) > kMaxDrawCount - kRoomForAChild;
    store = Error{"closed"};
    EXPECT_EQ(QuickCheck(HistoryFile(target)), "ok");
    if (!fresh && nearlyFull) {
      dir = root / ("data-" + std::to_string(kill));
      highestConfirmed = -1;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(target)) {
      EXPECT_EQ(entry.path().filename().string().find(".new."), std::string::npos)
          << "left over: " << entry.path();
    }
  }
  RecordProperty("confirmed_saves", confirmedSaves);
  std::cout << kills << " kills, " << confirmedSaves << " confirmed saves, seed " << seed << "\n";
  fs::remove_all(root);
}

}  // namespace
}  // namespace lumora
