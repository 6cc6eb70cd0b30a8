#pragma once
// A scratch installation for the packing tests: a program folder with qmx/, a destination
// folder for the package, and the caller's own current folder, all under one temporary root.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "export/PackCommand.h"

namespace packtest {

namespace fs = std::filesystem;

// A 2 x 2 grey PNG: small, but a real picture, so the real packing tool accepts it.
inline constexpr unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x00, 0x00, 0x00, 0x00, 0x57, 0xDD, 0x52, 0xF8, 0x00, 0x00, 0x00,
    0x0E, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xFF, 0x9F, 0xE1, 0xFF, 0x7F, 0x00, 0x0B, 0xFA, 0x03,
    0xFD, 0xE0, 0x25, 0x8A, 0x10, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

inline void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Stands for ExportTiles: writes a rows x columns grid of small pictures named as it does.
inline pack::TileWriter FakeTiles(int rows, int columns) {
  return [rows, columns](std::string& prefix, std::vector<std::string>& fileList) {
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= columns; ++c) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, "%dx%d_%02d%02d.png", rows, columns, r, c);
        const std::string name = prefix + suffix;
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng);
        fileList.push_back(name);
      }
    }
    char grid[32];
    std::snprintf(grid, sizeof grid, "%dx%d_", rows, columns);
    prefix += grid;
    return true;
  };
}

class PackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumentile-pack-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    program_ = root_ / "program";
    destination_ = root_ / "out";
    caller_ = root_ / "caller";
    for (const fs::path& folder : {program_ / "qmx", destination_, caller_}) {
      fs::create_directories(folder);
    }
    savedFolder_ = fs::current_path();
    fs::current_path(caller_);
  }

  void TearDown() override {
    fs::current_path(savedFolder_);
    fs::remove_all(root_);
  }

  pack::PackRequest Request(const fs::path& chosen) const {
    pack::PackRequest request;
    request.chosenName = chosen.string();
    request.places.programFolder = program_;
    return request;
  }

  fs::path root_;
  fs::path program_;
  fs::path destination_;
  fs::path caller_;
  fs::path savedFolder_;
};

}  // namespace packtest
