#pragma once
// A temporary content layout (streaming assets, persistent data, built-in resources) that
// the resource layer reads for the length of one test.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/log/LogSinks.h"
#include "res/ResKitUtil.h"
#include "support/TempDir.h"

namespace zef::test {

class ContentFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::SetDataPath(dir.path().string());
        engine::Application::SetStreamingAssetsPath(streaming().string());
        engine::Application::SetPersistentDataPath(persistent().string());
        ResKitUtil::isCandyRes = false;
    }
    void TearDown() override {
        engine::Application::Reset();
        ResKitUtil::isCandyRes = false;
    }

    std::filesystem::path streaming() const { return dir / "StreamingAssets"; }
    std::filesystem::path persistent() const { return dir / "data"; }
    std::filesystem::path resources() const { return dir / "Resources"; }
    std::string candy() const { return (persistent() / "candy").string(); }

    // Lines of one level, in order.
    std::vector<std::string> Lines(engine::LogType type) const {
        std::vector<std::string> lines;
        for (const auto& message : log.messages())
            if (message.type == type) lines.push_back(message.message);
        return lines;
    }

    TempDir dir;
    engine::CaptureSink log;
};

}  // namespace zef::test
