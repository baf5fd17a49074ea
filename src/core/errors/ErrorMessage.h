#pragma once
#include "errors/AppError.h"

#include <optional>
#include <utility>

// Runs work and gives the message of the error that ended it: an AppError's own
// message, or the text of any other standard exception; nothing when work ran to
// its end. Every place that turns an error into a message for the user (the
// window's handlers, its settings load and file load, the application's event
// dispatch, the tools) goes through it.
template <typename Work> std::optional<QString> errorMessageOf(Work &&work)
{
    try {
        std::forward<Work>(work)();
    } catch (const AppError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}
