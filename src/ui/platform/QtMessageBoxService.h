#pragma once
#include "messages/zt32_Dialogs.h"

// The real message boxes: QMessageBox with French captions, centred, wrapped to half the screen.
class QtMessageBoxService : public MessageBoxService
{
public:
    MsgAnswer show(const MessageBoxRequest &request) override;
};
