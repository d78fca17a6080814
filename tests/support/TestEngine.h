// Starts and stops the engine (as far as it is built) around a test, and checks that every
// class's live-instance count is back where it began, so that leaked objects fail the test.
// Every test of a program that links it saves into a writable folder of its own, so that the
// program's tests running at once never read or replace each other's files.
#pragma once
#include <gtest/gtest.h>

#include <map>

#include "src/core/object/QimClass.h"

void StartTestEngine();
void StopTestEngine();

class EngineTest : public ::testing::Test {
protected:
    // Queue the test's own classes here; they are registered with the engine's.
    virtual void QueueTestClasses() {}

    void SetUp() override;
    void TearDown() override;

    // Live counts of every class known to the registry now.
    static std::map<const QimClass*, uint32_t> LiveCounts();

private:
    std::map<const QimClass*, uint32_t> m_startCounts;
};
