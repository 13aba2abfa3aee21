#pragma once

#include <QString>

// The general error report: a modal message box with the error's text. A handler that meets
// an error it cannot handle itself (a member file that cannot be read) shows it here and
// returns; the program goes on.
void ReportHandlerError(const QString& text);
