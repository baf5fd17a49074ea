#pragma once
#include "zt32_Dialogs.h"

#include <QList>
#include <variant>

// A message-box service for tests: records every box and answers with the next
// scripted gesture (Enter when none is left).
enum class Gesture { Enter, Escape, CloseBox };

class ScriptedBoxes : public MessageBoxService
{
public:
    MsgAnswer show(const MessageBoxRequest &request) override
    {
        shown.append(request);
        const std::variant<Gesture, MsgButton> next = script.isEmpty() ? Gesture::Enter : script.takeFirst();
        if (const MsgButton *button = std::get_if<MsgButton>(&next))
            return *button;
        switch (std::get<Gesture>(next)) {
        case Gesture::Enter:
            return request.defaultButton;
        case Gesture::Escape:
            return request.escapeButton;
        case Gesture::CloseBox:
            break;
        }
        return MsgButton::Cancel;
    }

    QList<std::variant<Gesture, MsgButton>> script;
    QList<MessageBoxRequest> shown;
};
