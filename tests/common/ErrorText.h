#pragma once
#include "errors/ErrorMessage.h"

#include <QString>
#include <utility>

// The message of the error work ends with, or an empty text when it runs to its end.
template <typename Work> QString errorTextOf(Work &&work)
{
    return errorMessageOf(std::forward<Work>(work)).value_or(QString());
}
