#include "platform/qt/desktop/Application.h"

#include "platform/TextFile.h"

#include <QThread>
#include <exception>

#include "platform/qt/controls/MessageBox.h"

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // A data file with bytes that read as U+FFFD is told once, when it is read, in the general box.
    setUnreadableReporter([this](const std::string& text) { showError(QString::fromStdString(text)); });
}

Application::~Application() { setUnreadableReporter(nullptr); }

Application* Application::instance() { return qobject_cast<Application*>(QCoreApplication::instance()); }

bool Application::notify(QObject* receiver, QEvent* event)
{
    QString error;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("不明なエラーが発生しました。");
    }
    // Outside the handler: the box runs its own event loop, which may raise further errors.
    showError(error);
    return false;
}

void Application::showError(const QString& text)
{
    qWarning("%s", qUtf8Printable(text));
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, text] { showError(text); }, Qt::QueuedConnection);
        return;
    }
    if (errorBoxOpen_) {
        if (errorLog_) errorLog_(text);
        return;
    }
    errorBoxOpen_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{errorBoxOpen_};
    messageBox(activeWindow(), BoxKind::Warning, text, BoxButtons::Ok, std::nullopt,
               applicationDisplayName().isEmpty() ? standardCaption(BoxKind::Warning) : applicationDisplayName());
}

}  // namespace platform
