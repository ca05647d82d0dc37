// Stands in for a terminal the user types into: a window titled "key sink" with a text box that
// appends every key it receives to a file, one line each ("A", "Ctrl+S", "Right").
//
//     key_sink <file>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>

namespace {

class Sink : public QPlainTextEdit {
public:
    explicit Sink(QString path) : path_(std::move(path)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QFile f(path_);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(QKeySequence(event->keyCombination()).toString().toUtf8() + '\n');
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    QString path_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    Sink edit(QString::fromLocal8Bit(argv[1]));
    edit.setWindowTitle(QStringLiteral("key sink"));
    edit.resize(400, 200);
    edit.show();
    return app.exec();
}
