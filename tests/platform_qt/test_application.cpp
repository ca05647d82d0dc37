// The general error box: exceptions that escape event handlers are caught by the
// application object, shown once, and never stack boxes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <stdexcept>

#include "platform/Errors.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/MessageBox.h"

using namespace platform;

namespace {

// An event type used only by these tests, so Thrower reacts to nothing else.
const QEvent::Type ThrowEvent = static_cast<QEvent::Type>(QEvent::User + 17);

// Throws from its event handler, as a window's handler would on a bad file or line.
class Thrower : public QObject {
public:
    std::function<void()> onEvent;
    bool event(QEvent* e) override
    {
        if (e->type() == ThrowEvent) {
            // An empty onEvent makes the event a no-op. Either way the event is marked handled,
            // and every other type goes on to QObject.
            if (onEvent) onEvent();
            return true;
        }
        return QObject::event(e);
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = Application::instance();
        ASSERT_NE(app, nullptr);
        // The error log receives the errors that get no box. The lambda captures this fixture,
        // which is why TearDown clears the log before the fixture goes away.
        app->setErrorLog([this](const QString& t) { logged << t; });
    }
    void TearDown() override { app->setErrorLog({}); }

    // Runs the event loop until cond holds or two seconds pass.
    static bool spinUntil(const std::function<bool()>& cond)
    {
        QElapsedTimer t;
        t.start();
        while (!cond() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return cond();
    }

    Application* app = nullptr;
    QStringList logged;
};

}  // namespace

TEST_F(ApplicationTest, ExceptionFromATimerIsShownAndTheLoopGoesOn)
{
    BoxSeam seam;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Only the first tick throws. ticks reaching 3 shows that the timer kept firing after the
        // exception was caught.
        if (++ticks == 1) throw EFOpenError("/home/u/Plovenix/Memo.dat");
    });
    timer.start();

    ASSERT_TRUE(spinUntil([&] { return ticks >= 3; })) << "the next tick must run again";
    timer.stop();

    ASSERT_EQ(seam.shown().size(), 1u);
    const ShownBox& box = seam.shown()[0];
    EXPECT_EQ(box.kind, BoxKind::Warning);
    EXPECT_EQ(box.caption, "Plovenix");
    // The expected text is the Japanese message for a file that cannot be opened, with the path
    // inside it.
    EXPECT_EQ(box.text, "ファイル /home/u/Plovenix/Memo.dat は開けません");
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_TRUE(logged.isEmpty());
    EXPECT_FALSE(app->errorBoxOpen());
}

TEST_F(ApplicationTest, ErrorsWhileTheBoxIsOpenGoToTheLogInstead)
{
    BoxSeam seam;
    Thrower thrower;
    int raised = 0;
    thrower.onEvent = [&] { throw EConvertError("'x' is not a valid integer value " + std::to_string(++raised)); };
    bool openDuring = false;
    // whileOpen runs while the first box is up. The two events sent here stand for errors arriving
    // through the box's own event loop.
    seam.whileOpen = [&](const ShownBox&) {
        openDuring = app->errorBoxOpen();
        // The box's own event loop goes on running the program's timers meanwhile.
        QEvent second(ThrowEvent), third(ThrowEvent);
        QCoreApplication::sendEvent(&thrower, &second);
        QCoreApplication::sendEvent(&thrower, &third);
    };

    QEvent first(ThrowEvent);
    // The event reports not handled, because the exception left Thrower::event before it could
    // return true.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &first));

    EXPECT_TRUE(openDuring);
    ASSERT_EQ(seam.shown().size(), 1u) << "no box on top of the error box";
    EXPECT_EQ(seam.shown()[0].text, "'x' is not a valid integer value 1");
    // raised numbers the errors 1 to 3, which shows the box got the first and the log got the
    // second and third, in that order.
    EXPECT_EQ(logged, (QStringList{"'x' is not a valid integer value 2", "'x' is not a valid integer value 3"}));

    // Once the box is closed, the next error gets its own box again.
    QEvent fourth(ThrowEvent);
    QCoreApplication::sendEvent(&thrower, &fourth);
    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_EQ(seam.shown()[1].text, "'x' is not a valid integer value 4");
}

TEST_F(ApplicationTest, ExceptionOfAnUnknownKindStillGetsABox)
{
    BoxSeam seam;
    Thrower thrower;
    // A thrown int carries no message, yet the box must still have a text.
    thrower.onEvent = [] { throw 42; };
    QEvent e(ThrowEvent);
    QCoreApplication::sendEvent(&thrower, &e);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_FALSE(seam.shown()[0].text.isEmpty());
}

TEST_F(ApplicationTest, ErrorOnAnotherThreadIsShownByTheInterfaceThread)
{
    BoxSeam seam;
    QThread* boxThread = nullptr;
    seam.whileOpen = [&](const ShownBox&) { boxThread = QThread::currentThread(); };

    QThread worker;
    // The object lives on the worker thread, so it is deleted by deleteLater once that thread
    // finishes rather than by this test.
    auto* thrower = new Thrower;
    thrower->onEvent = [] { throw std::runtime_error("worker failed"); };
    thrower->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, thrower, &QObject::deleteLater);
    worker.start();
    // postEvent queues the event to the worker's thread, so the exception is raised there and not
    // on the thread running the test.
    QCoreApplication::postEvent(thrower, new QEvent(ThrowEvent));

    EXPECT_TRUE(spinUntil([&] { return !seam.shown().empty(); }));
    worker.quit();
    worker.wait();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].text, "worker failed");
    // The box was shown on the application object's thread, not on the worker.
    EXPECT_EQ(boxThread, app->thread());
}
