#pragma once
// A fixture for the document manager on the bridge's recording engine: a
// fresh manager handed every document event, the document records installed,
// an engine object and a state center in which my id is kMe.

#include "FakeEngineTest.h"
#include "FakeMeetingCenter.h"

#include "document/DocumentRecords.h"
#include "document/VLDocManager.h"

#include <gtest/gtest.h>

class ManagerOnFakeEngine : public FakeEngineTest {
protected:
    static constexpr qint64 kMe = 7;

    void SetUp() override {
        FakeEngineTest::SetUp();
        manager->checkRoutineInstance();
        engine = FakeEngine::current();
        ASSERT_TRUE(engine);
        docs = VLDocManager::shareDocumentManager();
        DocumentManagerCalls::install(docs);
        DocumentRecordCalls::install(&records);
        center.myID = kMe;
    }
    void TearDown() override {
        EXPECT_EQ(docs->checkConsistency(), "");
        FakeEngineTest::TearDown();
    }

    FakeRoutine* engine = nullptr;
    VLDocManager* docs = nullptr;
    DocumentRecords records;
    FakeMeetingCenter center;
};
