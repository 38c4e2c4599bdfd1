#pragma once
// Catches what the program logs while it lives: each message as
// "category: text". With rules it also turns categories on or off for that
// time (QT_LOGGING_RULES syntax, e.g. "tavo.*=true").
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace testkit {

class LogCapture {
public:
    explicit LogCapture(const QString& rules = QString())
    {
        self() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
        if (!rules.isNull())
            QLoggingCategory::setFilterRules(rules);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
        self() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& messages() const { return messages_; }
    // The messages of one category.
    QStringList of(const char* category) const
    {
        const QString head = QString::fromLatin1(category) + QStringLiteral(": ");
        QStringList out;
        for (const QString& m : messages_)
            if (m.startsWith(head))
                out << m.mid(head.size());
        return out;
    }

private:
    static LogCapture*& self()
    {
        static LogCapture* current = nullptr;
        return current;
    }
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (self())
            self()->messages_ << QString::fromLatin1(context.category ? context.category : "default")
                                     + QStringLiteral(": ") + text;
    }

    QtMessageHandler previous_ = nullptr;
    QStringList messages_;
};

}  // namespace testkit
