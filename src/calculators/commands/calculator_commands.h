#pragma once

// Break-even analysis (53) and loan amortization (424): their options from
// the BREAKEVEN and LOAN settings, their table in the command's report.
void Register_Calculator_Report_Commands();
