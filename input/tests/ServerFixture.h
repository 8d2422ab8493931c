#pragma once
// A test's input server on an ephemeral loopback port, with machines that join it and raw
// connections that talk to it line by line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/InputServer.h"
#include "input/NetworkError.h"
#include "input/ProtocolConnection.h"
#include "input/tests/NetworkMachine.h"

namespace nettest {

constexpr int waitMs = 20000; // every wait of these tests is bounded

// A machine's scripted word of a frame.
inline std::uint16_t joinerWord(int machine, int frame)
{
    std::uint32_t x = static_cast<std::uint32_t>(frame * 2654435761u) ^ (machine * 40503u);
    x ^= x >> 13;
    return static_cast<std::uint16_t>(x & 0x03FF);
}

// A server on an ephemeral loopback port.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = std::make_unique<InputServer>(0, "127.0.0.1");
        server_->launch();
        port_ = server_->waitUntilListening(5000);
        ASSERT_GT(port_, 0);
    }
    void TearDown() override
    {
        machines_.clear();
        server_.reset();
    }

    Machine& addMachine(const std::string& name, int frames = 0, Machine::Words words = nullptr,
                        int dieAtFrame = -1, int syncSleepMs = 1)
    {
        Machine::Options o;
        o.syncSleepMs = syncSleepMs;
        o.name = name;
        o.frames = frames;
        o.dieAtFrame = dieAtFrame;
        if (words)
            o.words = std::move(words);
        return addMachine(std::move(o));
    }
    // One with these options, on this server's port.
    Machine& addMachine(Machine::Options o)
    {
        o.port = port_;
        const std::string name = o.name;
        machines_.push_back(std::make_unique<Machine>(o));
        Machine& m = *machines_.back();
        EXPECT_TRUE(m.waitConnected()) << name << ": " << m.error();
        return m;
    }

    // Until every machine knows n participants.
    bool everyoneSees(int n)
    {
        for (auto& m : machines_)
            if (!m->waitFor(waitMs, [&] { return m->participants() == n; }))
                return false;
        return true;
    }

    // Raw connection: sends the bytes, answers every line of the reply up to the empty line.
    std::vector<std::string> exchange(const std::string& bytes)
    {
        std::unique_ptr<ProtocolConnection> c = ProtocolConnection::connect("127.0.0.1", port_);
        c->send(bytes);
        std::vector<std::string> lines;
        for (;;) {
            lines.push_back(c->receiveLine(5000));
            if (lines.back().empty())
                break;
        }
        // And then the server closes the connection.
        try {
            c->receiveLine(5000);
            ADD_FAILURE() << "connection still open after " << bytes;
        } catch (const NetworkError&) {
        }
        return lines;
    }

    std::unique_ptr<InputServer> server_;
    int port_ = 0;
    std::vector<std::unique_ptr<Machine>> machines_;
};

} // namespace nettest
