#pragma once
// Several inputs in one call (--outdir DIR), so an archive converts without starting the
// program once a file: the fonts, the code pages and Qt start once. With -j N the inputs are
// shared out to N copies of this program, each a batch of its own.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace cli {

struct BatchOptions {
  std::vector<std::string> inputs;
  std::string outdir;         // --outdir; empty: one input and its own output names
  int jobs = 1;               // -j N
  bool quiet = false;         // -q: no progress, no summaries (errors still)
  bool verbose = false;       // -v: the format read and the files written, too
  bool skipExisting = false;  // --skip-existing
};

// The options every batch command shares, as one help paragraph.
inline constexpr const char* kBatchUsage =
    "Several inputs:\n"
    "  --outdir DIR           write each input's output into DIR, named by its stem\n"
    "  -j N, --jobs N         work on N inputs at a time (default 1)\n"
    "  --skip-existing        skip an input whose outputs are all newer than it\n"
    "  -q, --quiet            no progress and no summaries (errors are still shown)\n"
    "  -v, --verbose          also the format each input was read as\n"
    "  One summary line each (\"IN: ...\", \"IN: skipped\" or \"IN: failed\"); exit status 1\n"
    "  when any input failed.\n";
// The usage text with its "%BATCH%" replaced by kBatchUsage.
std::string WithBatchUsage(std::string usage);

// Takes the batch option at args[i] (and its value, advancing i); false when args[i] is none.
// error is set when its value is wrong.
bool ParseBatchOption(const std::vector<std::string>& args, std::size_t& i, BatchOptions& batch, std::string& error);

// Checks the inputs against the folder: several inputs need --outdir, which must be a folder.
std::string CheckBatch(const BatchOptions& batch);

// The input's stem (its name without the folder and the last extension).
std::string InputStem(const std::string& input);

// True when there is an output and every one is newer than the input: its work is done.
bool OutputsAreNewer(const std::string& input, const std::vector<std::filesystem::path>& outputs);

struct BatchJob {
  // Works on one input and prints its summary line; returns its exit status.
  std::function<int(const std::string& input)> run;
  // What the input's work writes, for --skip-existing.
  std::function<std::vector<std::filesystem::path>(const std::string& input)> outputs;
};

// Runs the job on every input, or shares them out to batch.jobs copies of this program run
// as "lumentile-cli COMMAND ARGS... INPUTS" (otherArgs: the command's options other than the
// batch ones). 0 when every input succeeded (or was skipped), else 1.
int RunBatch(const std::string& command, const std::vector<std::string>& otherArgs, const BatchOptions& batch,
             const BatchJob& job);

}  // namespace cli
