#pragma once
// What the tests of deleting folder trees share: a tree on C: to delete, a
// file beside it to keep, and the question that the deletion asks first.
#include "EngineTestBase.h"

#include "app/fileops/engine/MessageBoxQuestions.h"

class DeletionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "C:\\top\\sub\\deep\\c.txt=c", "C:\\keep.txt=k"});
    }
    void expectQuestion(int answer)
    {
        dialogs.expectMsgBox(fileops::deleteQuestionText(fileops::DeleteForm::Delete, "C:\\top"), answer)
            .withStyle(ui::vbOKCancel | ui::vbCritical);
    }
};
