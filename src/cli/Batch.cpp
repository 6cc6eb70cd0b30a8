/*
 * Turns command-line words into batch settings, checks them, and runs a job on each input.
 * ParseBatchOption fills a BatchOptions one word at a time, CheckBatch then rejects combinations
 * that cannot work, and RunBatch relies on that check having passed. With one worker the job runs
 * in this process; otherwise RunBatch starts copies of the program with -j 1, which take the
 * one-worker path themselves. Failures are gathered across inputs and workers into a single exit
 * status.
 */
#include "cli/Batch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <system_error>

#include "cli/CliCommand.h"
#include "cli/CliDocument.h"
#include "cli/ProgressBar.h"

extern char** environ;

namespace cli {

namespace fs = std::filesystem;

namespace {

// The messages in ParseBatchOption spell this limit out as 256, so change them together.
constexpr int kMaxJobs = 256;

// The whole text must be a number: "4x", "+4" and an empty text fail. jobs may be overwritten even
// on failure, as with 257.
bool ParseJobs(const std::string& text, int& jobs) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  return ec == std::errc() && end == text.data() + text.size() && jobs >= 1 && jobs <= kMaxJobs;
}

// This program's own file, for the workers of -j (else its name, looked up on PATH).
std::string SelfPath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("lumentile-cli") : self.string();
}

}  // namespace

// A wrong value still returns true, since the option was recognised, so callers must look at error
// as well.
bool ParseBatchOption(const std::vector<std::string>& args, std::size_t& i, BatchOptions& batch, std::string& error) {
  const std::string& a = args[i];
  const bool hasValue = i + 1 < args.size();
  if (a == "--outdir") {
    if (!hasValue || args[i + 1].empty()) {
      error = "--outdir needs a folder";
    } else {
      batch.outdir = args[++i];
    }
  } else if (a == "-j" || a == "--jobs") {
    // a still refers to the option after i moves on to its value, so the message names the option.
    if (!hasValue || !ParseJobs(args[++i], batch.jobs)) error = a + " needs a number of jobs from 1 to 256";
  } else if (a.size() > 2 && a.compare(0, 2, "-j") == 0) {  // -j4, as make takes it
    if (!ParseJobs(a.substr(2), batch.jobs)) error = "-j needs a number of jobs from 1 to 256";
  } else if (a == "-q" || a == "--quiet") {
    batch.quiet = true;
  } else if (a == "-v" || a == "--verbose") {
    batch.verbose = true;
  } else if (a == "--skip-existing") {
    batch.skipExisting = true;
  } else {
    return false;
  }
  return true;
}

// An empty result means the batch may run.
std::string CheckBatch(const BatchOptions& batch) {
  if (batch.inputs.empty()) return "no input file";
  if (batch.outdir.empty()) {
    if (batch.inputs.size() > 1) return "several inputs need --outdir DIR";
    if (batch.skipExisting) return "--skip-existing needs --outdir DIR";
    return {};
  }
  std::error_code ec;
  if (!fs::is_directory(batch.outdir, ec)) return "--outdir " + batch.outdir + ": no such folder";
  for (const std::string& input : batch.inputs)
    if (input == kStandardStream) return "standard input (-) takes no --outdir: give one output";
  return {};
}

std::string WithBatchUsage(std::string usage) {
  const std::size_t at = usage.find("%BATCH%");
  if (at != std::string::npos) usage.replace(at, 7, kBatchUsage);
  return usage;
}

std::string InputStem(const std::string& input) { return fs::path(input).stem().string(); }

// Equal times count as not newer, and a missing output or unreadable input gives false, so the job
// runs.
bool OutputsAreNewer(const std::string& input, const std::vector<fs::path>& outputs) {
  if (outputs.empty()) return false;
  std::error_code ec;
  const fs::file_time_type inputTime = fs::last_write_time(input, ec);
  if (ec) return false;
  for (const fs::path& output : outputs) {
    const fs::file_time_type outputTime = fs::last_write_time(output, ec);
    if (ec || outputTime <= inputTime) return false;
  }
  return true;
}

int RunBatch(const std::string& command, const std::vector<std::string>& otherArgs, const BatchOptions& batch,
             const BatchJob& job) {
  if (batch.quiet) ProgressBar::SetQuiet(true);
  // Never more workers than inputs, so each gets at least one: -j 8 with 3 inputs starts 3.
  const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(batch.jobs), batch.inputs.size());
  if (workers <= 1) {
    bool failed = false;
    for (const std::string& input : batch.inputs) {
      if (batch.skipExisting && OutputsAreNewer(input, job.outputs(input))) {
        if (!batch.quiet) std::printf("%s: skipped, its outputs are newer\n", input.c_str());
      } else if (job.run(input) != kExitOk) {
        failed = true;
        if (!batch.quiet) std::printf("%s: failed\n", input.c_str());
      }
      // Whole lines, so the lines of several workers never mix on a shared pipe.
      std::fflush(stdout);
      std::fflush(stderr);
    }
    return failed ? kExitFailure : kExitOk;
  }
  const std::string self = SelfPath();
  std::string notes = (fs::temp_directory_path() / "lumentile-fonts-XXXXXX").string();
  // mkdtemp fills in the X's of notes in place. A folder already named in the environment is left
  // to whoever set it.
  const bool shareNotes = std::getenv(kFontNotesVariable) == nullptr && mkdtemp(notes.data()) != nullptr;
  if (shareNotes) setenv(kFontNotesVariable, notes.c_str(), 1);
  std::vector<pid_t> children;
  bool failed = false;
  for (std::size_t w = 0; w < workers; ++w) {
    std::vector<std::string> argv{self, command};
    argv.insert(argv.end(), otherArgs.begin(), otherArgs.end());
    // The -j 1 keeps a worker from starting workers of its own.
    argv.insert(argv.end(), {"--outdir", batch.outdir, "-j", "1"});
    if (batch.quiet) argv.push_back("-q");
    if (batch.verbose) argv.push_back("-v");
    if (batch.skipExisting) argv.push_back("--skip-existing");
    // Inputs are dealt out in turn: with 5 inputs and 2 workers, the first takes 0, 2 and 4, the
    // second 1 and 3.
    for (std::size_t k = w; k < batch.inputs.size(); k += workers) argv.push_back(batch.inputs[k]);
    std::vector<char*> raw;
    // raw points into argv's strings, so argv must not change from here until the spawn.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawnp(&pid, self.c_str(), nullptr, nullptr, raw.data(), environ) != 0) {
      Fail(kExitFailure, "cannot start a worker (" + self + ")");
      failed = true;
      // Workers already started are still waited for below.
      break;
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A worker killed by a signal counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != kExitOk) failed = true;
  }
  // Only after every wait, as running workers still leave their marks in this folder.
  if (shareNotes) {
    std::error_code ec;
    fs::remove_all(notes, ec);
    unsetenv(kFontNotesVariable);
  }
  return failed ? kExitFailure : kExitOk;
}

}  // namespace cli
