#pragma once
// The black backdrop shown behind the Sampling Info window in blinded mode:
// borderless, on top, maximised, no controls.

#include <QWidget>

namespace velquor {

class TBlackBoard : public QWidget {
public:
    explicit TBlackBoard(QWidget* parent = nullptr);
};

extern TBlackBoard* BlackBoard;

}  // namespace velquor
