#pragma once

#include <string>
#include <vector>

// The finance tools of the calculators window.

// Lease: the yearly rent per unit of area (footage rate), the area and the
// rent, which is a yearly or a monthly amount. Each solves one from the two
// others; false when one of them is 0.
bool Lease_Footage_Rate(double area, double rent, bool annual, double& rate);
bool Lease_Area(double rate, double rent, bool annual, double& area);
bool Lease_Rent(double rate, double area, bool annual, double& rent);
// Two significant digits: fixed with two decimals below 100, else exponent
// notation with a two-digit exponent.
std::string Lease_Text(double value);

// The break-even table: expenditure, income, profit and return on
// investment for every increment of units up to the maximum (the first row
// always). The increment counts at least 1.
std::vector<std::string> Break_Even_Table(int increment, int maximum_units, double unit_price, double unit_cost,
                                          double development_cost);

// The level payment of a loan; error and 0 when the principal, the rate or
// the duration is 0.
double Compute_Loan_Payment(int duration, int periods_per_year, bool& error, double yearly_rate, double principal);
// The amortization table of monthly payments, in cents; empty with the
// error text set when the automatic payment cannot be computed.
std::vector<std::string> Loan_Amortization(int duration, bool automatic, double payment, double yearly_rate,
                                           double principal, std::string& error);
