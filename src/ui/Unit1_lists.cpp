// Replacement lists: purges and the commands that fill the lists from the views.
#include "Unit1.h"

void TForm1::PurgerlalistedesexpressionsRTF1Click() {}
void TForm1::PurgerlalsitedesExpressionsCODE1Click() {}
void TForm1::ValueListEditor1Click() {}
void TForm1::ValueListEditor2Click() {}
void TForm1::Collerdanslaliste1Click() {}
void TForm1::CollerdanslaZoneremplacer1Click() {}
void TForm1::Collerlexpressiondansallistedesmotsremplacer1Click() {}
void TForm1::Collerlexpressiondanslalistedesmotsderemplacement1Click() {}
void TForm1::Ciperlecaractregnriquedanselmpresepapier1Click() {}
QString TForm1::ToListText(const QString &text) const { return text; }
