#include "graphs/DialogControls.h"

#include <algorithm>

#include <QRegularExpression>

namespace velquor {

namespace {

bool IsWholeNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    return number.match(text).hasMatch();
}

// A whole number, or the sign it starts with.
bool IsWholeNumberSoFar(const QString& text) {
    static const QRegularExpression start(QStringLiteral("^[+-]?[0-9]*$"));
    return start.match(text).hasMatch();
}

}  // namespace

QValidator::State SpinEdit::validate(QString& text, int& pos) const {
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid) return state;
    return IsWholeNumberSoFar(text.trimmed()) ? QValidator::Intermediate : QValidator::Invalid;
}

void SpinEdit::fixup(QString& text) const {
    const QString t = text.trimmed();
    if (!IsWholeNumber(t)) {
        QSpinBox::fixup(text);
        return;
    }
    bool ok = false;
    const qlonglong typed = t.toLongLong(&ok);
    // Too many digits for any integer: the end on the side of its sign.
    const qlonglong value = ok ? std::clamp<qlonglong>(typed, minimum(), maximum())
                               : (t.startsWith('-') ? minimum() : maximum());
    text = textFromValue(static_cast<int>(value));
}

}  // namespace velquor
