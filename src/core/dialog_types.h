#pragma once

// The kinds of message box and the results a modal window gives back, with
// the numbers the rest of the program compares against (a result of 0 means
// nothing was shown).

enum TMsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrYesToAll = 10,
};
