#pragma once

// The five kinds of track, each with its value table and its type table:
// numeric intervals (Interval), text intervals (IText), numeric points
// (Point), text points (PText) and timed intervals (TmInterval).
enum TDataTrackType { dttUnknown, dttIData, dttIText, dttPData, dttPText, dttTData };
