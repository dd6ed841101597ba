// The kill loop: headless hunts played with random input and random saves, killed with SIGKILL
// at random moments while they write the preference store. After each kill the store must open,
// pass SQLite's integrity check and hold every change whose flush had committed before the kill.
// Each game reports its flushes on a pipe (fd 3) as they happen: the changes just before the
// commit, and again once the commit has returned; the loop reads that journal after the kill.
// Cases: one game; two games sharing one store; a full disk (a file size limit the kernel
// enforces); a read-only store folder (run as root, the game gives up the right to write
// through permissions).
//
//   dino_killtest N [SEED]        N kills; prints the figures; non-zero on any fault
//   dino_killtest play DIR SEED   one game on the store in DIR (used by the loop)
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/scenario/scenario.h"

namespace fs = std::filesystem;

// The emulator that runs this build's programs (a cross build's), or "".
#ifndef DINO_RUN_PREFIX
#define DINO_RUN_PREFIX ""
#endif

namespace {

constexpr int kJournalFd = 3;

long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

std::string Unhex(const std::string& s) {
  if (s == "-") return "";
  std::string out;
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) out += static_cast<char>(std::stoi(s.substr(i, 2), nullptr, 16));
  return out;
}

// A stored value as text for comparing and printing: "i:5", "s:true", "none".
using Value = std::string;

Value Describe(const std::optional<rt::PrefValue>& v) {
  if (!v) return "none";
  if (const int* n = std::get_if<int>(&*v)) return "i:" + std::to_string(*n);
  return "s:" + std::get<std::string>(*v);
}

// ---- the game ---------------------------------------------------------------------------

// The keys the hunt and its menus keep, as the random saves write them.
const char* const kIntKeys[] = {"Earnings",
                                "Coins",
                                "cash",
                                "Staglevel",
                                "RabbitLevel",
                                "vellevel",
                                "Boarlevel",
                                "StagLevelCompleted",
                                "FX",
                                "Music",
                                "dinoscope.effectsVolume",
                                "spin",
                                "Shoot"};
const char* const kStringKeys[] = {"Gun1", "Gun2", "Gun7", "PlayerGuns", "spinTime", "LastOpenBox", "SelectedAnimal"};

// A random script: the hunt of a fixture, then taps, drags, keys, pointer moves, frames, saves
// as the menus would make them, and now and then a restart (quitting flushes the store).
std::string RandomScript(const fs::path& dir, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
  const char* fixture = pick(2) ? "fixtures/whole_hunt.json" : "fixtures/hunt.json";
  const std::string start =
      std::string("load-file ") + fixture + "\nframes 1\nstatic set GUI_Controller.gameover false\n";
  std::ostringstream s;
  s << "data-dir \"" << dir.string() << "\"\nseed " << seed << "\n" << start;
  const char* keys[] = {"W", "A", "S", "D", "Space", "LeftShift", "Escape"};
  const int ints[] = {0, -1, 1, 600, 10000, 2147483647, -2147483647 - 1};
  bool held[7] = {};
  bool pointerHeld = false;
  for (int step = 0; step < 100000; ++step) {
    switch (pick(12)) {
      case 0: s << "tap " << pick(1280) << " " << pick(720) << "\n"; break;
      case 1:
        s << "drag 0 " << pick(1280) << " " << pick(720) << " " << pick(1280) << " " << pick(720) << " " << 1 + pick(8)
          << "\n";
        break;
      case 2: {
        // A key goes up only once it is down, as a player's would.
        const int k = pick(7);
        s << "key " << keys[k] << (held[k] ? " up\n" : " down\n");
        held[k] = !held[k];
        break;
      }
      case 3: {
        const char* what = pick(2) ? "move " : pointerHeld ? "up " : "down ";
        if (what[0] != 'm') pointerHeld = !pointerHeld;
        s << "pointer " << what << pick(1280) << " " << pick(720) << "\n";
        break;
      }
      case 4:
      case 5: s << "frames " << 1 + pick(20) << "\n"; break;
      case 6:
      case 7: {
        const int v = pick(3) ? static_cast<int>(rng() % 100000) : ints[pick(7)];
        s << "pref set-int " << kIntKeys[pick(13)] << " " << v << "\n";
        break;
      }
      case 8:
        s << "pref set-string " << kStringKeys[pick(7)] << " "
          << (pick(2) ? "true" : "\"" + std::to_string(rng() % 1000) + " x\"") << "\n";
        break;
      case 9:
        if (pick(400) == 0) {
          s << "restart\n" << start;
          for (bool& h : held) h = false;
          pointerHeld = false;
        }
        break;
      default: s << "frames 2\n"; break;
    }
  }
  return s.str();
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

int Play(const fs::path& dir, std::uint64_t seed) {
  const fs::path file = dir / rt::SqlitePrefStore::kFileName;
  long long savingAt = 0;
  // One line per change: "saving|saved TIME KEY TYPE VALUE", TIME the moment inside the
  // transaction, so that two games' lines order as their commits do.
  rt::SqlitePrefStore::SetFlushObserver(
      [&](const fs::path& f, const std::vector<rt::SavedChange>& changes, bool committed) {
        if (f != file) return;  // the scenario runner's own throw-away store
        if (!committed) savingAt = MonotonicNs();
        std::string out;
        for (const rt::SavedChange& c : changes) {
          out += committed ? "saved " : "saving ";
          out += std::to_string(savingAt) + " " + Hex(c.key) + " ";
          if (!c.value) out += "d -\n";
          else if (const int* n = std::get_if<int>(&*c.value)) out += "i " + Hex(std::to_string(*n)) + "\n";
          else out += "s " + Hex(std::get<std::string>(*c.value)) + "\n";
        }
        WriteAll(kJournalFd, out);
      });
  // Script after script until the loop kills the game (or a script fails).
  for (int round = 0; round < 100; ++round) {
    rt::ScenarioRunner runner;
    const auto result =
        runner.RunText(RandomScript(dir, seed + round), "kill.scn", fs::path(DINO_SOURCE_DIR) / "tests/scenarios");
    if (result != rt::ScenarioRunner::kPassed) return 1;
  }
  return 0;
}

// ---- the loop ---------------------------------------------------------------------------

struct Entry {
  bool committed;
  long long at;
  std::string key;
  Value value;
};

std::vector<Entry> ParseJournal(const std::string& text) {
  std::vector<Entry> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream w(line);
    std::string stage, key, type, value;
    long long at = 0;
    // Log lines of the game share the pipe; a line cut by the kill is left out.
    if (!(w >> stage >> at >> key >> type >> value) || (stage != "saving" && stage != "saved")) continue;
    const std::string k = Unhex(key);
    const std::string v = Unhex(value);
    out.push_back({stage == "saved", at, k, type == "d" ? "none" : (type == "i" ? "i:" : "s:") + v});
  }
  return out;
}

using Contents = std::map<std::string, Value>;

// Opens the file as the game's next start would, checks its integrity and reads every row.
bool ReadStore(const fs::path& file, Contents* out, std::string* why) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    *why = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  bool ok = true;
  auto query = [&](const char* sql, auto row) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      *why = std::string(sql) + ": " + sqlite3_errmsg(db);
      ok = false;
      return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
  };
  auto text = [](sqlite3_stmt* s, int c) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
  };
  std::string integrity;
  query("PRAGMA integrity_check", [&](sqlite3_stmt* s) { integrity += text(s, 0); });
  if (ok && integrity != "ok") {
    *why = "integrity check: " + integrity;
    ok = false;
  }
  // A game killed before it made its table leaves a database without tables: a fresh store.
  int tables = 0;
  if (ok) query("SELECT count(*) FROM sqlite_master", [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
  out->clear();
  if (ok && tables > 0) {
    query("SELECT key, value, typeof(value) FROM prefs",
          [&](sqlite3_stmt* s) { (*out)[text(s, 0)] = (text(s, 2) == "integer" ? "i:" : "s:") + text(s, 1); });
  }
  sqlite3_close(db);
  return ok;
}

struct Figures {
  int kills = 0, games = 0, finishedFirst = 0, failedGames = 0, unopened = 0, lost = 0, unexpected = 0;
  long checked = 0, inFlight = 0, fullRefusals = 0, readOnlyRounds = 0, readOnlyChanged = 0;
};

// Every key of the store after the kill against the journals: a key whose last committed change
// (over all games, by its moment in the lock) says V must hold V, or a change written after it
// whose commit the kill may have caught; a key no committed change names keeps its old value.
void Compare(const Contents& before, const Contents& after, const std::vector<Entry>& journal, Figures& f,
             const std::string& what) {
  std::map<std::string, std::vector<const Entry*>> byKey;
  for (const Entry& e : journal) byKey[e.key].push_back(&e);
  std::map<std::string, bool> keys;
  for (const auto& [k, v] : before) keys[k] = true;
  for (const auto& [k, v] : after) keys[k] = true;
  for (const auto& [k, es] : byKey) keys[k] = true;
  for (const auto& [key, unused] : keys) {
    const Entry* last = nullptr;
    for (const Entry* e : byKey[key])
      if (e->committed && (!last || e->at >= last->at)) last = e;
    const Value old = before.count(key) ? before.at(key) : "none";
    std::vector<Value> allowed{last ? last->value : old};
    for (const Entry* e : byKey[key])
      if (!e->committed && (!last || e->at > last->at)) allowed.push_back(e->value);
    const Value now = after.count(key) ? after.at(key) : "none";
    bool ok = false;
    for (const Value& a : allowed) ok = ok || a == now;
    if (last) ++f.checked;
    if (ok && now != allowed[0]) ++f.inFlight;
    if (ok) continue;
    if (last) ++f.lost;
    else ++f.unexpected;
    std::fprintf(stderr, "killtest: %s: \"%s\" holds %s, expected %s\n", what.c_str(), key.c_str(), now.c_str(),
                 allowed[0].c_str());
  }
}

struct Game {
  pid_t pid = -1;
  int journal = -1;
  std::string text;
};

Game Start(const char* self, const fs::path& dir, std::uint64_t seed, rlim_t fileLimit, bool unprivileged) {
  int fds[2];
  if (pipe(fds) != 0) std::perror("pipe"), std::exit(2);
  Game g;
  g.pid = fork();
  if (g.pid == 0) {
    ::close(fds[0]);
    dup2(fds[1], kJournalFd);
    // The game's log joins its journal: a pipe, which no file size limit stops.
    dup2(fds[1], 2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    if (fileLimit) {
      // A full disk: files may not grow past the limit (writes beyond it fail, EFBIG).
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{fileLimit, fileLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (unprivileged && geteuid() == 0) {
      // Root writes through any permission: the game runs without the capabilities that let it
      // (gone from the bounding set, so the program started next never has them), else as the
      // unprivileged user.
      bool dropped = true;
      for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        dropped = prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) == 0 && dropped;
      if (!dropped && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    }
    const std::string seedText = std::to_string(seed);
    if (*DINO_RUN_PREFIX) {
      // A cross build's program starts again through its emulator, which reads the real path
      // of the running program from /proc/self/exe.
      std::error_code ec;
      const std::string program = fs::read_symlink("/proc/self/exe", ec).string();
      execl(DINO_RUN_PREFIX, DINO_RUN_PREFIX, program.c_str(), "play", dir.c_str(), seedText.c_str(),
            static_cast<char*>(nullptr));
    } else {
      execl("/proc/self/exe", self, "play", dir.c_str(), seedText.c_str(), static_cast<char*>(nullptr));
    }
    _exit(4);
  }
  ::close(fds[1]);
  g.journal = fds[0];
  return g;
}

// Reads the games' journals until `deadline` (or, with 0, until every journal ends).
void Drain(std::vector<Game>& games, long long deadline) {
  for (;;) {
    std::vector<pollfd> fds;
    for (Game& g : games)
      if (g.journal >= 0) fds.push_back({g.journal, POLLIN, 0});
    if (fds.empty()) return;
    const long long left = deadline ? (deadline - MonotonicNs()) / 1000000 : 1000;
    if (deadline && left <= 0) return;
    if (poll(fds.data(), fds.size(), static_cast<int>(left)) <= 0) continue;
    for (Game& g : games) {
      if (g.journal < 0) continue;
      pollfd p{g.journal, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(g.journal, buf, sizeof buf);
      if (n > 0) g.text.append(buf, static_cast<std::size_t>(n));
      else {
        ::close(g.journal);
        g.journal = -1;
      }
    }
  }
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountLines(const std::string& all, const std::string& text) {
  std::istringstream in(all);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(text) != std::string::npos;
  return n;
}

int Loop(const char* self, int kills, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  const fs::path root = fs::temp_directory_path() / ("dinoscope-killtest-" + std::to_string(getpid()));
  fs::create_directories(root);
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  enum Case { kOne, kShared, kFullDisk, kReadOnly };
  const char* names[] = {"one game", "two games", "full disk", "read-only"};
  std::map<int, Contents> stores;  // each case's store as the last check found it
  Figures f;
  for (int round = 0; round < kills; ++round) {
    // Most kills hit one game; every tenth two games on one store, a full disk, or a read-only folder.
    const int r = round % 20;
    const Case c = r < 14 ? kOne : r < 17 ? kShared : r < 19 ? kFullDisk : kReadOnly;
    const fs::path dir = root / ("store-" + std::to_string(c));
    const fs::path file = dir / rt::SqlitePrefStore::kFileName;
    fs::create_directories(dir);
    if ((c == kReadOnly || c == kFullDisk) && !fs::exists(file)) {
      // A store with values in it, then locked.
      auto store = rt::SqlitePrefStore::Open(dir);
      store->SetInt("Earnings", 7000);
      store->SetString("Gun1", "true");
      // A full disk's store is larger than the space left to write in (see the limit below).
      if (c == kFullDisk)
        for (int k = 0; k < 120; ++k) store->SetString("filler" + std::to_string(k), std::string(300, 'f'));
      store->Close();
      std::string why;
      ReadStore(file, &stores[c], &why);
    }
    std::string bytesBefore;
    if (c == kReadOnly) {
      bytesBefore = ReadBytes(file);
      chmod(file.c_str(), 0444);
      chmod(dir.c_str(), 0555);
    }
    // A full disk: no file may be written at or past 32 KiB. The store (about 56 KiB of values)
    // opens and reads, and its shared-memory index (32 KiB) fits; its write-ahead log fills after
    // a few flushes and cannot be folded back into the file, so saving then fails and is retried
    // while the game goes on.
    const rlim_t limit = c == kFullDisk ? 32768 : 0;
    std::vector<Game> games;
    const int count = c == kShared ? 2 : 1;
    for (int g = 0; g < count; ++g) games.push_back(Start(self, dir, rng(), limit, c == kReadOnly));
    f.games += count;
    // A read-only round is killed only once the game has opened its store and said so.
    if (c == kReadOnly) {
      const long long giveUp = MonotonicNs() + 20000000000LL;
      while (games[0].text.find("is read-only") == std::string::npos && games[0].journal >= 0 && MonotonicNs() < giveUp)
        Drain(games, MonotonicNs() + 10000000LL);
    }
    // Killed 30 to 600 ms in: at start-up, in a flush, while playing.
    for (Game& g : games) {
      Drain(games, MonotonicNs() + 30000000LL + static_cast<long long>(rng() % 570000000ULL) / count);
      kill(g.pid, SIGKILL);
    }
    std::vector<int> statuses;
    for (Game& g : games) {
      int status = 0;
      waitpid(g.pid, &status, 0);
      statuses.push_back(status);
      if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) ++f.finishedFirst;
    }
    Drain(games, 0);
    ++f.kills;
    if (c == kFullDisk)
      for (const Game& g : games) f.fullRefusals += CountLines(g.text, "could not save");
    if (c == kReadOnly) {
      chmod(dir.c_str(), 0755);
      chmod(file.c_str(), 0644);
    }
    const std::string what = "kill " + std::to_string(round + 1) + " (" + names[c] + ")";
    std::vector<Entry> journal;
    for (const Game& g : games) {
      std::vector<Entry> e = ParseJournal(g.text);
      journal.insert(journal.end(), e.begin(), e.end());
    }
    Contents after;
    std::string why;
    if (!ReadStore(file, &after, &why)) {
      ++f.unopened;
      std::fprintf(stderr, "killtest: %s: the store fails: %s\n", what.c_str(), why.c_str());
      continue;
    }
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
        ++f.unopened;
        std::fprintf(stderr, "killtest: %s: the game found its store damaged: %s\n", what.c_str(), e.path().c_str());
        fs::remove(e.path());
      }
    }
    // A game that ended on its own must have ended well, or the round proves nothing.
    for (std::size_t g = 0; g < games.size(); ++g) {
      const int st = statuses[g];
      if (WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) continue;
      if (WIFEXITED(st) && WEXITSTATUS(st) == 0) continue;
      ++f.failedGames;
      std::fprintf(stderr, "killtest: %s: a game failed (status %d):\n%s\n", what.c_str(), st, games[g].text.c_str());
    }
    if (c == kReadOnly) {
      ++f.readOnlyRounds;
      if (CountLines(games[0].text, "is read-only") == 0) {
        ++f.failedGames;
        std::fprintf(stderr, "killtest: %s: the game did not find its store read-only:\n%s\n", what.c_str(),
                     games[0].text.c_str());
      }
      if (ReadBytes(file) != bytesBefore || !journal.empty()) {
        ++f.readOnlyChanged;
        std::fprintf(stderr, "killtest: %s: the read-only store was written\n", what.c_str());
      }
    }
    // And the game's own store takes it as it is: not damaged, and every value there.
    {
      rt::Log::Clear();
      auto store = rt::SqlitePrefStore::Open(dir);
      std::size_t same = 0;
      for (const std::string& k : store->Keys()) same += after.count(k) && Describe(store->Peek(k)) == after.at(k);
      if (store->ReadOnly() || same != after.size() || store->Keys().size() != after.size()) {
        ++f.unopened;
        std::fprintf(stderr, "killtest: %s: the game's store does not read the file as it is\n", what.c_str());
      }
      store->Close();
    }
    Compare(stores[c], after, journal, f, what);
    stores[c] = after;
    if ((round + 1) % 100 == 0) std::fprintf(stderr, "killtest: %d kills\n", round + 1);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  std::printf(
      "killtest: %d kills of %d games (%d ended before their kill, %d failed); %d stores failed to open or check, "
      "%ld flushed keys checked, %d flushed writes lost, %d changes from nowhere, %ld changes caught mid-commit "
      "(either value accepted); full disk: %ld flushes refused (kept to retry); read-only: %ld rounds, %ld written\n",
      f.kills, f.games, f.finishedFirst, f.failedGames, f.unopened, f.checked, f.lost, f.unexpected, f.inFlight,
      f.fullRefusals, f.readOnlyRounds, f.readOnlyChanged);
  const bool ok = f.failedGames == 0 && f.unopened == 0 && f.lost == 0 && f.unexpected == 0 && f.readOnlyChanged == 0;
  std::printf("%d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "play") {
    rt::Log::SetEcho(true);
    return Play(argv[2], std::strtoull(argv[3], nullptr, 10));
  }
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: dino_killtest KILLS [SEED]\n");
    return 2;
  }
  const int kills = std::atoi(argv[1]);
  if (kills < 1) {
    std::fprintf(stderr, "dino_killtest: KILLS is a whole number of at least 1\n");
    return 2;
  }
  return Loop(argv[0], kills, argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1);
}
