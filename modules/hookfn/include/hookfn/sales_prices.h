// Prices of sales and stock movements: conversion of a price between unit
// sets, the default price of a stock movement from configured sources, and
// the metal surcharge of a part.
#pragma once
#include "hookfn/hookfn.h"

// Converts the source price (given per source price unit of source quantity
// units; base unit, quantity unit and factor between them) into a price per
// target price unit of target quantity units, formatted like field `field`
// of record type `rt`. Missing factors and price units (0 or less) are
// worked out from the part's unit and price unit or the part's unit
// conversion (record type 25); those of the target are written back into
// tFactor (format of field 29 of record type 22) and tPriceUnit (field 32).
// Units are upper-cased in place. Equal sets copy the source price text.
// 0 converted or copied; 1 record type 25 unknown to the dictionary; 3 the
// conversion of a needed unit pair is missing (general error 3 "UMP" with
// part number and the set's units). price is left as it was on 1 and 3.
// mode is accepted and not used.
ERP_EXPORT long PreisUmrechnen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                               SCString& price, SCString& tBaseUnit, SCString& tQtyUnit, SCString& tFactor,
                               SCString& tPriceUnit, long& rt, long& field, SCString& partNumber, SCString& partUnit,
                               SCString& partPriceUnit, SCString& sourcePrice, SCString& sBaseUnit,
                               SCString& sQtyUnit, SCString& sFactor, SCString& sPriceUnit);

// Default price of the stock movement (record type 22) in buffer `movement`:
// the source elements of the list (INI key `iniKey` of section `iniSection`,
// or iniKey itself with section "NOINI"; empty list = "DEF") are tried from
// left to right ("I6F<n>", "I22F31...-ZB", "I27F<n>", "I28F3", "I28F21",
// "I28F4", "I43F13", "I43F96", "DEF"); the first that yields a price above 0
// is converted into the movement's units and currency. Movement fields 31,
// 30, 28, 29, 32 are written in every case that gets that far; result text
// = the element that gave the price, else "-1". target "I22F31" or
// "I47F23". mode "43A" also fills the data object's Vbp members; "MetallNeu"
// computes a metal price for "I28F3". Returns 0 done (price found or not);
// 1 a buffer that is needed cannot be read; 3 unknown target; 4 unknown
// element; 5 empty key; 6 empty section; 7/8 currency record unreadable /
// missing; 9 database error of the condition search; other: database status
// of the movement history. Errors other than buffers are recorded as
// general errors of area "VBP".
ERP_EXPORT long PreisVorbelegen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                                SCString& resultText, SCString& iniSection, SCString& iniKey, SCString& target,
                                SCString& movement, SCString& partBuffer, SCString& record27Buffer,
                                SCString& salesBuffer, SCString& unused, SCString& conditionBuffer);

// Metal surcharge of quantity `quantity` (unit `unit`) of the part of
// `partRecord` (record type 6) for the customer of `customerRecord` (record
// type 41; empty = none): for every metal record (record type 151) of the
// part the metal price (sales price, quotation minus base, or the
// customer's condition) times the metal weight, rounded, summed into total /
// perUnit (numbers and texts in the format of part master field 27); `line`
// gets total and per-unit amount including tax and the taxes at positions
// 1, 16, 31, 46 (tax code of `salesRecord` field 6: "1" 19 %, "2" 7 %).
// Area other than "AUF", a customer without metal surcharge or a part
// excluded for the customer: 0 with zero totals. 0 computed; -1 database
// error or a metal without part master or sales record.
ERP_EXPORT long Metallzuschlag(unsigned long appl, SCString area, SCString unused2, SCString options,
                               SCString partRecord, SCString unused5, SCString salesRecord,
                               SCString customerRecord, SCString unused8, SCString date, SCString quantity,
                               SCString unit, double factor, double& total, SCString& totalText, double& perUnit,
                               SCString& perUnitText, SCString& line);
