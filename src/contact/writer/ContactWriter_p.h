// What the contact writer's layouts share across their files: the card frame
// and the birthday forms.
#pragma once

#include "platform/CString.h"

class CContactItem;
class CContactLineWriter;
class CContentsCap;

// The frame of every layout: trace line, capability and model present, BEGIN
// and VERSION, the layout's lines, END. 0 written; strOut changes only then.
int WriteCard(CContentsCap* pCap, CContactItem* pItem, CString& strOut, bool hsp);

// The HSP layout's lines (ContactWriterHSP.cpp).
void WriteHSP(CContactLineWriter& w, const CContactItem& item);

// A birthday is written unless it is the no-date value or has no calendar fields.
bool HasBirthday(const CContactItem& item);
// The birthday's year, month and day as "%04d", "%02d", "%02d" with the
// separator between them ("19991231", "1999-12-31").
CString BirthdayText(const CContactItem& item, const char* separator);
