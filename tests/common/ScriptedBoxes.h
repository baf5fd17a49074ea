#pragma once
#include "messages/zt32_Dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <variant>

// A message-box service for tests: records every box and answers with the next
// scripted gesture or button (Enter, the default button, when none is left).
enum class Gesture { Enter, Escape, CloseBox };

class ScriptedBoxes : public MessageBoxService
{
public:
    MsgAnswer show(const MessageBoxRequest &request) override
    {
        shown.append(request);
        if (m_onNext) {
            auto action = std::move(m_onNext);
            m_onNext = nullptr;
            action();
        }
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

    void answer(MsgAnswer button) { script.append(button); }
    // Runs once when the next box opens (e.g. to send keys while a run is paused).
    void onNextBox(std::function<void()> action) { m_onNext = std::move(action); }

    QStringList texts() const
    {
        QStringList result;
        for (const MessageBoxRequest &request : shown)
            result.append(request.text);
        return result;
    }
    void clear() { shown.clear(); }

    QList<std::variant<Gesture, MsgButton>> script;
    QList<MessageBoxRequest> shown;

private:
    std::function<void()> m_onNext;
};
