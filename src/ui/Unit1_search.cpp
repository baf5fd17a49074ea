// Search in the two views.
#include "Unit1.h"

void TForm1::BTN_RTF_SEARCHClick() {}
void TForm1::BTN_CODE_SEARCHClick() {}
void TForm1::Edit_RTF_searchKeyPress(QChar) {}
void TForm1::Edit_CODE_searchKeyPress(QChar) {}
