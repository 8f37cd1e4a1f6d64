// The sequence window without an instrument: editing the table by keyboard, rows pasted from
// a spreadsheet, rows moved and deleted, the first bad cell named, a bad file refused whole,
// and a start refused without a link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <variant>

#include "sequence/SequenceFile.h"
#include "sequence/SequenceRun.h"
#include "sequence/SequenceWindow.h"
#include "session/Session.h"
#include "session/SessionControls.h"

namespace {

// Members are built in declaration order, each taking the one above it by reference, so controls,
// session, run and window must stay in this order.
class SequenceWindowTest : public ::testing::Test {
  protected:
    // Returns an empty string for a cell that has no item, so a check on an empty cell compares
    // text instead of dereferencing null.
    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = window.Table()->item(row, column);
        return item != nullptr ? item->text() : QString();
    }
    // TablePlan yields either a Plan or the text of the first bad cell; on the error side this
    // records a failure that shows that text and returns a default Plan so the test can go on.
    sequence::Plan Plan() const {
        const auto plan = window.TablePlan();
        const auto* good = std::get_if<sequence::Plan>(&plan);
        EXPECT_NE(good, nullptr) << std::get<QString>(plan).toStdString();
        return good != nullptr ? *good : sequence::Plan{};
    }

    SessionControls controls;
    Session session{controls};
    sequence::SequenceRun run{session};
    sequence::SequenceWindow window{run};
};

TEST_F(SequenceWindowTest, PastedSpreadsheetRowsBecomeSteps) {
    // Tab-separated with CRLF endings; the empty last column of the first row leaves that step
    // without a condition, while the second row's last column becomes its until.
    window.PasteRows(
        QStringLiteral("5\t0.5\t2\tstep\ton\t\r\n12.5\t1\t10\tlinear\tunchanged\tI < 0.05\r\n"));
    ASSERT_EQ(window.Table()->rowCount(), 2);
    const sequence::Plan plan = Plan();
    ASSERT_EQ(plan.steps.size(), 2U);
    EXPECT_DOUBLE_EQ(plan.steps[1].voltage, 12.5);
    EXPECT_EQ(plan.steps[1].ramp, sequence::Ramp::Linear);
    ASSERT_TRUE(plan.steps[1].until.has_value());
    EXPECT_EQ(plan.steps[1].until->Text(), "I < 0.05");
    // Comma-separated lines paste too, below the current row.
    window.Table()->setCurrentCell(0, 0);
    // With row 0 current the pasted row goes in at row 1 and the old second row moves down to row
    // 2, as the two checks below show.
    window.PasteRows(QStringLiteral("3.3,0.2,1,step,off,"));
    EXPECT_EQ(Cell(1, 0), "3.3");
    EXPECT_EQ(Cell(2, 0), "12.5");
}

TEST_F(SequenceWindowTest, KeyboardEditsAndTheFirstBadCellIsNamed) {
    window.PasteRows(QStringLiteral("5\t0.5\t2\tstep\ton\t\n6\t0.5\t2\tstep\ton\t\n"));
    window.show();
    // The window must be active before keys are sent, otherwise the key clicks would not reach the
    // table.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableWidget* table = window.Table();
    table->setFocus();
    table->setCurrentCell(1, 2);
    // F2 opens the editor; the typed text replaces the dwell.
    QTest::keyClick(table, Qt::Key_F2);
    auto* editor = table->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Ctrl+A selects the old dwell so the typed text replaces it instead of being added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("2,5"));
    EXPECT_EQ(editor->text(), "2,5");
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits a closing editor's text from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(1, 2) == "2,5"; }, 2000));
    const auto plan = window.TablePlan();
    ASSERT_TRUE(std::holds_alternative<QString>(plan));
    // Table row index 1 is named "row 2": the message counts rows from one.
    EXPECT_EQ(std::get<QString>(plan),
              "row 2, dwell: dwell \"2,5\" is not a number with a point as decimal separator");
    // Setting the item's text directly skips the editor, so the corrected dwell is read at once
    // without waiting for the event loop.
    table->item(1, 2)->setText(QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(Plan().steps[1].dwellS, 2.5);
}

TEST_F(SequenceWindowTest, RowsMoveAndGo) {
    // After Down on row 0 the rows read 2, 1, 3 and the current row follows the moved one to index
    // 1; Delete then removes that row, leaving 2 and 3.
    window.PasteRows(QStringLiteral("1,1,1,step,on,\n2,1,1,step,on,\n3,1,1,step,on,\n"));
    window.Table()->setCurrentCell(0, 0);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "Down") {
            button->click();
        }
    }
    EXPECT_EQ(Cell(0, 0), "2");
    EXPECT_EQ(Cell(1, 0), "1");
    EXPECT_EQ(window.Table()->currentRow(), 1);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "Delete") {
            button->click();
        }
    }
    ASSERT_EQ(window.Table()->rowCount(), 2);
    EXPECT_EQ(Cell(1, 0), "3");
}

TEST_F(SequenceWindowTest, ABadFileLeavesTheTableAsItWas) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    sequence::Plan plan;
    plan.repeat = 3;
    plan.end = sequence::EndState::KeepLast;
    plan.steps.resize(2);
    plan.steps[1].voltage = 7;
    ASSERT_EQ(sequence::SaveSequenceFile(good, plan), QString());
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "voltage_V,current_A,dwell_s,ramp,output,until\n1,1,1,step,on,\n1,1,1,step,sideways,"
            "\n");
    }
    QString error;
    ASSERT_TRUE(window.OpenFile(good, &error)) << error.toStdString();
    EXPECT_EQ(Plan(), plan);
    // The failed load must not touch the table: the plan read back afterwards still equals the one
    // loaded from the good file.
    EXPECT_FALSE(window.OpenFile(bad, &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("line 3, column 12: output is on, off or unchanged")))
        << error.toStdString();
    EXPECT_EQ(Plan(), plan);
    // Saved from the window, read back the same.
    ASSERT_TRUE(window.SaveFile(bad, &error)) << error.toStdString();
    EXPECT_EQ(std::get<sequence::Plan>(sequence::LoadSequenceFile(bad)), plan);
}

TEST_F(SequenceWindowTest, NoStartWithoutALiveLink) {
    window.PasteRows(QStringLiteral("1,1,1,step,on,\n"));
    QString shown;
    // StartClicked shows its message box modally and does not return until the box closes; a
    // zero-delay timer runs inside that box's event loop, reads the text and accepts it so the
    // test can continue.
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    window.StartClicked();
    EXPECT_EQ(shown, "Not started: the link to the instrument is not live");
    EXPECT_FALSE(run.Active());
    EXPECT_EQ(window.ProgressLine()->text(), "Not running");
}

TEST(SequenceProgress, TheLineSaysWhereTheRunStands) {
    sequence::Progress progress;
    progress.phase = sequence::RunPhase::Waiting;
    progress.step = 1;
    progress.stepCount = 3;
    progress.repeat = 2;
    progress.repeatCount = 4;
    progress.stepLeftMs = 4000;
    progress.runLeftMs = 62500;
    // Step 1 is zero-based and shown as "Step 2", while repeat 2 is shown as is; 4000 ms prints as
    // "4.0 s" and 62500 ms as "62.5 s".
    EXPECT_EQ(sequence::ProgressText(progress),
              "Step 2 of 3 \u00b7 repeat 2 of 4 \u00b7 4.0 s left in the step \u00b7 62.5 s left "
              "in the run \u00b7 waiting for its condition");
    progress.repeatCount = sequence::kRepeatUntilStopped;
    progress.runLeftMs.reset();
    progress.phase = sequence::RunPhase::Held;
    // With repeats until stopped and no run time left, the count and the run time drop out; a held
    // run shows its reason instead of the times.
    progress.heldReason = QStringLiteral("OVP tripped during Step 2");
    EXPECT_EQ(sequence::ProgressText(progress),
              "Step 2 of 3 \u00b7 repeat 2 (until stopped) \u00b7 HELD: OVP tripped during Step 2. "
              "Resume applies step 2 again; Abort ends the run.");
}

}  // namespace
