// Message boxes and the input box: the seam that answers them in tests, and the real
// dialogs driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/qt/controls/MessageBox.h"

using namespace platform;

namespace {

// One row of the answer table. It holds the buttons the box offers and the answer queued on the
// seam, if any. It also holds the answer messageBox must return, whether the seam recorded the box
// as answered from its queue, and the button captions the seam recorded.
struct AnswerCase {
    const char* name;
    BoxButtons buttons;
    std::optional<BoxAnswer> queued;  // nothing queued when empty
    BoxAnswer expected;
    bool answered;
    QStringList captions;
};

// Captions in the order the seam records them. The Japanese ones keep the & accelerator marker,
// and the real-dialog test below finds its No button by this same text.
const QStringList OkOnly{"OK"};
const QStringList OkCancel{"OK", "キャンセル"};
const QStringList YesNo{"はい(&Y)", "いいえ(&N)"};
const QStringList YesNoCancel{"はい(&Y)", "いいえ(&N)", "キャンセル"};

class BoxAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

}  // namespace

TEST_P(BoxAnswerTest, QueuedAnswerOrDefault)
{
    const AnswerCase& c = GetParam();
    // While the seam exists, the boxes opened below are recorded and answered by it rather than
    // shown.
    BoxSeam seam;
    if (c.queued) seam.answer(*c.queued);

    // With nothing usable queued, the box returns its cancelling button: No, Cancel, or Ok when Ok
    // is the only button.
    EXPECT_EQ(messageBox(nullptr, BoxKind::Warning, "text", c.buttons), c.expected);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].buttons, c.captions);
    EXPECT_EQ(seam.shown()[0].answered, c.answered);
    EXPECT_EQ(seam.shown()[0].answer, c.expected);
    // An answer the box had no button for stays queued, so the test sees it was never used.
    EXPECT_EQ(seam.pendingAnswers(), c.queued && !c.answered ? 1u : 0u);
}

// Each button set is tried with a queued answer it has a button for, with nothing queued, and in
// some rows with an answer it lacks. For example, in YesNoGivenOk a Yes/No box has no Ok button,
// so it falls back to No and is recorded unanswered, and Ok stays queued. The last argument names
// each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Buttons, BoxAnswerTest,
    ::testing::Values(
        AnswerCase{"OkQueued", BoxButtons::Ok, BoxAnswer::Ok, BoxAnswer::Ok, true, OkOnly},
        AnswerCase{"OkEmpty", BoxButtons::Ok, std::nullopt, BoxAnswer::Ok, false, OkOnly},
        AnswerCase{"OkGivenYes", BoxButtons::Ok, BoxAnswer::Yes, BoxAnswer::Ok, false, OkOnly},
        AnswerCase{"YesNoYes", BoxButtons::YesNo, BoxAnswer::Yes, BoxAnswer::Yes, true, YesNo},
        AnswerCase{"YesNoNo", BoxButtons::YesNo, BoxAnswer::No, BoxAnswer::No, true, YesNo},
        AnswerCase{"YesNoEmpty", BoxButtons::YesNo, std::nullopt, BoxAnswer::No, false, YesNo},
        AnswerCase{"YesNoGivenOk", BoxButtons::YesNo, BoxAnswer::Ok, BoxAnswer::No, false, YesNo},
        AnswerCase{"OkCancelOk", BoxButtons::OkCancel, BoxAnswer::Ok, BoxAnswer::Ok, true, OkCancel},
        AnswerCase{"OkCancelEmpty", BoxButtons::OkCancel, std::nullopt, BoxAnswer::Cancel, false, OkCancel},
        AnswerCase{"YncNo", BoxButtons::YesNoCancel, BoxAnswer::No, BoxAnswer::No, true, YesNoCancel},
        AnswerCase{"YncEmpty", BoxButtons::YesNoCancel, std::nullopt, BoxAnswer::Cancel, false, YesNoCancel}),
    [](const auto& info) { return std::string(info.param.name); });

// Two answers are queued and handed out in order: Yes goes to the first box and Ok to the second.
TEST(BoxSeamTest, RecordsEverythingAboutTheBox)
{
    BoxSeam seam;
    QWidget owner;
    seam.answer(BoxAnswer::Yes);
    seam.answer(BoxAnswer::Ok);

    messageBox(&owner, BoxKind::Warning, "Plovenixを終了しますか？", BoxButtons::YesNo, QPoint(320, 240));
    messageBox(nullptr, BoxKind::Custom, "Plovenix    Ver.1.21 (test)     2013.06.10\rプロベニクス", BoxButtons::Ok,
               QPoint(200, 200), "Plovenix");

    ASSERT_EQ(seam.shown().size(), 2u);
    const ShownBox& q = seam.shown()[0];
    EXPECT_EQ(q.type, ShownBox::Type::Message);
    EXPECT_EQ(q.kind, BoxKind::Warning);
    // A Warning box gets the standard warning caption. The Custom box below takes the caption
    // passed as its last argument instead.
    EXPECT_EQ(q.caption, "警告");
    EXPECT_EQ(q.text, "Plovenixを終了しますか？");
    EXPECT_EQ(q.position, QPoint(320, 240));
    EXPECT_EQ(q.parent, &owner);
    EXPECT_EQ(q.answer, BoxAnswer::Yes);

    const ShownBox& v = seam.shown()[1];
    EXPECT_EQ(v.caption, "Plovenix");
    EXPECT_EQ(v.text, "Plovenix    Ver.1.21 (test)     2013.06.10\rプロベニクス") << "the text is kept as given";
    EXPECT_EQ(v.position, QPoint(200, 200));
    EXPECT_EQ(v.parent, nullptr);
}

// Each kind has its own caption. A Custom box given no caption gets the last caption in the list
// below.
TEST(BoxSeamTest, StandardCaptionsOfTheKinds)
{
    BoxSeam seam;
    for (BoxKind k : {BoxKind::Warning, BoxKind::Error, BoxKind::Information, BoxKind::Confirmation, BoxKind::Custom})
        messageBox(nullptr, k, "x");
    ASSERT_EQ(seam.shown().size(), 5u);
    const QStringList captions{"警告", "エラー", "情報", "確認", "Plovenix"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(seam.shown()[i].caption, captions[i]) << i;
    // No position was passed, so the record holds none rather than some default point.
    EXPECT_EQ(seam.shown()[0].position, std::nullopt);
}

TEST(BoxSeamTest, BoxCountsAsOpenOnlyWhileItIsUp)
{
    BoxSeam seam;
    EXPECT_FALSE(anyModalBoxOpen());
    std::vector<bool> openSeen;
    // The seam calls this hook while a box counts as open. Raising a box from inside it nests a
    // second box within the first.
    seam.whileOpen = [&](const ShownBox& box) {
        openSeen.push_back(anyModalBoxOpen());
        // A box raised while another is open comes after it in the record.
        if (box.text == "outer") messageBox(nullptr, BoxKind::Information, "inner");
    };
    // Answers are taken in the order the boxes open: the outer box gets Yes and the inner box gets
    // Ok.
    seam.answer(BoxAnswer::Yes);
    seam.answer(BoxAnswer::Ok);

    EXPECT_EQ(messageBox(nullptr, BoxKind::Warning, "outer", BoxButtons::YesNo), BoxAnswer::Yes);
    EXPECT_FALSE(anyModalBoxOpen());
    // Both boxes saw a modal box open while they were up, and none is open once the outer call
    // returns.
    EXPECT_EQ(openSeen, (std::vector<bool>{true, true}));
    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_EQ(seam.shown()[0].text, "outer");
    EXPECT_EQ(seam.shown()[1].text, "inner");
    EXPECT_TRUE(seam.shown()[0].answered);
    EXPECT_TRUE(seam.shown()[1].answered) << "answers go in the order the boxes open";
}

TEST(BoxSeamTest, InputBoxAnswers)
{
    BoxSeam seam;
    // Input answers have their own queue: a text stands for OK, and nullopt stands for Cancel.
    seam.answerInput(QStringLiteral("120"));
    seam.answerInput(std::nullopt);

    EXPECT_EQ(inputBox(nullptr, "タブの幅を入力して下さい。(ピクセル)", "\"0\"は文字に合わせて自動調整されます。", "0"),
              std::optional<QString>("120"));
    // The queued nullopt is taken and counts as answered. The next call finds the queue empty,
    // cancels, and is recorded unanswered.
    EXPECT_EQ(inputBox(nullptr, "t", "p", "5"), std::nullopt);
    EXPECT_EQ(inputBox(nullptr, "t", "p", "5"), std::nullopt) << "an empty queue cancels";

    ASSERT_EQ(seam.shown().size(), 3u);
    const ShownBox& b = seam.shown()[0];
    EXPECT_EQ(b.type, ShownBox::Type::Input);
    EXPECT_EQ(b.caption, "タブの幅を入力して下さい。(ピクセル)");
    EXPECT_EQ(b.text, "\"0\"は文字に合わせて自動調整されます。");
    EXPECT_EQ(b.inputText, "0");
    // An input box is recorded with OK and Cancel buttons, whatever the message queues hold.
    EXPECT_EQ(b.buttons, OkCancel);
    EXPECT_TRUE(seam.shown()[1].answered);
    EXPECT_FALSE(seam.shown()[2].answered);
}

// Each kind of box takes only from its own queue, so queuing an input answer first does not
// disturb the message box.
TEST(BoxSeamTest, MessageAndInputQueuesAreSeparate)
{
    BoxSeam seam;
    seam.answerInput(QStringLiteral("abc"));
    seam.answer(BoxAnswer::No);
    EXPECT_EQ(messageBox(nullptr, BoxKind::Warning, "q", BoxButtons::YesNo), BoxAnswer::No);
    EXPECT_EQ(inputBox(nullptr, "t", "p", ""), std::optional<QString>("abc"));
}

// The real dialogs, driven by a timer that acts on the modal widget once it is up.
namespace {

// Runs act on the active modal widget once a dialog is up. If none is active yet, the zero-delay
// timer queues itself again, so the check repeats on each turn of the event loop, including the
// dialog's own modal loop.
void whenModalUp(std::function<void(QWidget*)> act)
{
    // act is captured by value because whenModalUp returns long before the timer fires.
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr) {
            whenModalUp(act);
            return;
        }
        act(w);
    });
}

// Returns the first push button whose text matches exactly, accelerator marker included, or null
// when none does.
QPushButton* buttonWithText(QWidget* box, const QString& text)
{
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

}  // namespace

TEST(RealMessageBoxTest, JapaneseYesNoAtTheGivenPosition)
{
    QString shownText, shownTitle;
    QPoint shownAt;
    bool openDuring = false;
    QStringList captions;
    whenModalUp([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownTitle = box->windowTitle();
        shownAt = box->pos();
        openDuring = anyModalBoxOpen();
        for (QPushButton* b : box->findChildren<QPushButton*>()) captions << b->text();
        // Clicking No closes the dialog, and messageBox returns that answer out of its modal loop.
        QPushButton* no = buttonWithText(box, "いいえ(&N)");
        ASSERT_NE(no, nullptr);
        no->click();
    });
    // The call blocks in the dialog's loop, and the timer queued above runs inside that loop.
    const BoxAnswer a = messageBox(nullptr, BoxKind::Warning, "1行目\r2行目<b>", BoxButtons::YesNo, QPoint(123, 77));

    EXPECT_EQ(a, BoxAnswer::No);
    EXPECT_TRUE(openDuring);
    EXPECT_FALSE(anyModalBoxOpen());
    EXPECT_EQ(shownTitle, "警告");
    EXPECT_EQ(shownText, "1行目\n2行目<b>") << "CR starts a new line; the text is never read as markup";
    EXPECT_EQ(shownAt, QPoint(123, 77));
    // Both lists are sorted so that only the set of captions is compared, not the order in which
    // the buttons are found.
    captions.sort();
    QStringList want = YesNo;
    want.sort();
    EXPECT_EQ(captions, want);
}

TEST(RealMessageBoxTest, EscapeAnswersTheCancellingButton)
{
    struct Case {
        BoxButtons buttons;
        BoxAnswer expected;
    };
    for (const Case& c : {Case{BoxButtons::YesNo, BoxAnswer::No}, Case{BoxButtons::OkCancel, BoxAnswer::Cancel},
                          Case{BoxButtons::Ok, BoxAnswer::Ok}, Case{BoxButtons::YesNoCancel, BoxAnswer::Cancel}}) {
        // reject() is what Escape does on a QDialog. Each button set must turn it into its
        // cancelling answer, which is Ok when Ok is the only button.
        whenModalUp([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        EXPECT_EQ(messageBox(nullptr, BoxKind::Warning, "x", c.buttons), c.expected) << static_cast<int>(c.buttons);
    }
}

TEST(RealInputBoxTest, OkReturnsTheTextCancelReturnsNothing)
{
    QString prompt;
    whenModalUp([&](QWidget* w) {
        // The line edit and the prompt label are found by object name, so the dialog must keep
        // these names.
        auto* edit = w->findChild<QLineEdit*>("InputBoxEdit");
        ASSERT_NE(edit, nullptr);
        prompt = w->findChild<QLabel*>("InputBoxPrompt")->text();
        // The edit starts out holding the default text passed as the last argument.
        EXPECT_EQ(edit->text(), "40");
        edit->setText("abc");
        buttonWithText(w, "OK")->click();
    });
    EXPECT_EQ(inputBox(nullptr, "title", "\"0\"は文字に合わせて自動調整されます。", "40"),
              std::optional<QString>("abc"));
    EXPECT_EQ(prompt, "\"0\"は文字に合わせて自動調整されます。");

    // Cancel discards the edited text, so the result is nullopt and not 99.
    whenModalUp([](QWidget* w) {
        w->findChild<QLineEdit*>("InputBoxEdit")->setText("99");
        buttonWithText(w, "キャンセル")->click();
    });
    EXPECT_EQ(inputBox(nullptr, "title", "prompt", "40"), std::nullopt);
}
