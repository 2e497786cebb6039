/*
 * Fixture for tests that start inside the tutorial. SetUp opens the main window, clicks its
 * tutorial button and waits for the table of contents, with recording dialogs and a recording
 * shell installed. PressChapter then presses a chapter's label with the left button.
 */
#pragma once
// The main window and the table of contents opened as a learner would, with
// the dialogs and the shell recorded; the chapters are pressed on their
// labels.

#include "app/HtmlPageForm.h"
#include "app/KorvalithForm.h"
#include "app/SommaireDidacticielForm.h"
#include "app/SommaireTreeView.h"
#include "platform/Application.h"

#include "QStringPrinting.h"
#include "TestSupport.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The tutorial's pages folder: the program folder, which already ends with a separator, followed
// by "Docs/".
inline QString DocsFolder() { return FileSystem().ProgramFolder() + QStringLiteral("Docs/"); }

class TTutorialFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetApplicationTerminated();
        Form_Korvalith = new TForm_Korvalith();
        Form_Korvalith->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_Korvalith));
        // Entering through the button creates Form_SommaireViewer, so both asserts hold before any
        // test body runs.
        QTest::mouseClick(Form_Korvalith->Button_didactitiel, Qt::LeftButton);
        ASSERT_NE(Form_SommaireViewer, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_SommaireViewer));
    }
    void TearDown() override
    {
        // The page window is deleted here too, since chapter presses may create it.
        delete Form_Html;
        delete Form_SommaireViewer;
        Form_SommaireViewer = nullptr;
        delete Form_Korvalith;
        Form_Korvalith = nullptr;
    }

    // Presses five pixels into the row of top-level node `index`, at its vertical centre, in
    // viewport coordinates, where the label starts.
    void PressChapter(int index)
    {
        TSommaireTreeView* tree = Form_SommaireViewer->TreeViewSommaire;
        const QRect rect = tree->visualItemRect(tree->topLevelItem(index));
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 5, rect.center().y()));
    }

    // Each guard follows its recorder, so it uninstalls before that recorder is destroyed.
    TRecordingDialogs Boxes;
    TScopedDialogs DialogsInstalled { Boxes };
    TRecordingShell Recorder;
    TScopedShell ShellInstalled { Recorder };
};
