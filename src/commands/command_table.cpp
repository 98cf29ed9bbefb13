#include "commands/command_table.h"

#include <algorithm>
#include <map>

#include "core/message_boxes.h"
#include "core/text_utilities.h"

TCommandAttributes Command_Attributes[Command_Count];

namespace {

// clang-format off
// Enumerator names without their "_command" suffix, by number.
constexpr const char* const command_names[Command_Count] = {
    "a_test", "about", "add_projection_2d", "add_projection_2d_g", "ado_2_bm_ocl", "ado_2_tv", "ado_2_bm",
    "adjust_total_depths", "agl2orv", "ags_2_bm", "anomaly_map", "annotate", "append_2d", "append_3d",
    "append_raster", "atd_to_ovdat", "aq_2_shape", "aq_2_txt", "aq_2_util", "aq_fence", "aq_model", "aq_plan",
    "aq_polypro", "aq_profile", "aq_section", "arrow_map", "aspect_map", "azimuth_to_quadrant", "backup_database",
    "barmap", "beta_intersections", "beta_pairs", "bh_summary", "bitmap_single_2_orv", "bitmap_multiple_2_orv",
    "bitmaps_to_color", "block_mod_stats", "blog", "bm_hydrograph", "bm_hydrograph_map", "bm_loc_2_tv",
    "bm_timegraph", "bm_timegraph_map", "bm_2_gu", "bm_2_tl", "bm_2_txt", "bm_2_xls", "bore_bulk_coord_en_to",
    "bore_bulk_coord_to_en", "bore_survey", "borehole_manager", "borehole_map", "borehole_survey", "breakeven",
    "burstmap", "cage", "cascade", "case_studies", "cave_model", "cell_pop", "census_to_xy", "check_data_integrity",
    "check_database", "check_for_updates", "claim_area", "claim_map", "clip", "cloud_controller", "close",
    "col_random_complete", "col_random_normalized", "colog_2_pdata", "color_2_txt", "color_2_util", "color_converter",
    "color_display", "color_model", "color_polypro", "color_profile", "color_section", "color_fence", "color_surface",
    "color_plan", "comments_to_color", "compute_xyz_all", "compute_xyz_current", "contacts_3d", "contour_3_points",
    "contours_to_fault", "conv_2d", "conv_loc_field", "coord_conv", "coordinate_converter", "create_file_list",
    "csv_2_idata", "csv_2_itext", "csv_2_pdata", "csv_2_ptext", "csv_2_tv", "csv_2_strat", "csv_2_tdata",
    "custom_datum", "database_structure", "dbf_2_tv", "delorme_gpl_2_tv", "dig_bitmap", "digitize_calibrate",
    "digitize_options", "dip_profile", "dip_ribbon", "dip_ribbons", "disable_all", "disc_plot", "discmod",
    "dlg_import", "downhill_map", "downloads", "drawdown_anisotropic", "drawdown_calc", "drawdown_isotropic",
    "drawdown_simplified", "drainmod", "drape", "duplicate_log", "durov", "dxf_import", "dxf_import_g",
    "dxf_xyz_2_ascii", "dxf_xyz_2_tv", "dxf2lines", "globrix", "edit_as_datasheet", "edit_db_settings", "enable_all",
    "erase_disabled_logs", "erase_log", "extract", "extract_grid_from_solid", "endcomp", "ezmap", "ezvolume",
    "fault_map", "fault_to_model", "fault_to_triangles", "faults_to_model", "faults_to_triangles",
    "fence_locmap_options", "fieldmap_calibration", "fieldmap_goto", "fieldmap_open_calibrate", "fieldmap_open",
    "fieldmap_options", "fill_sinks", "fill_voids", "filter_boreholes", "find_log", "float", "flow_map", "flow_table",
    "flowlines", "frac_2_tv", "frac_2_shape", "frac_2_txt", "frac_fence", "frac_model", "frac_plan", "frac_polypro",
    "frac_profile", "frac_section", "frac_surface", "fugro_2_lith", "fugro_2_pdata", "gamma2grade", "garmin_2_tv",
    "gds_2_bm", "gdscsv_2_bm", "gdscsvtx_2_bm", "ge_borehole_map_advanced", "ge_borehole_map_simple",
    "ge_cellmap_advanced", "ge_cellmap_average", "ge_cellmap_cumulative", "ge_cellmap_distance",
    "ge_cellmap_frequency", "ge_cellmap_maximum", "ge_cellmap_minimum", "ge_cellmap_weighted", "ge_circles_advanced",
    "ge_circles_proportional", "ge_circles_simple", "ge_claim_map_advanced", "ge_claim_map_simple", "ge_clip2circ",
    "ge_clip2fly", "ge", "ge_cones_advanced", "ge_cones_proportional", "ge_cones_simple", "ge_cylinders_advanced",
    "ge_cylinders_prop", "ge_cylinders_simple", "ge_download", "ge_drape_animation", "ge_drape_centered_images",
    "ge_drape_rect_images", "ge_float_animation", "ge_float_centered_images", "ge_float_rect_images",
    "ge_float_sea_level", "ge_flyover1", "ge_flyover2", "ge_flyover3", "ge_flyover4", "ge_flyover5", "ge_golfsim01",
    "ge_icons_advanced", "ge_icons_proportional", "ge_icons_simple", "ge_lease_map_advanced", "ge_lease_map_simple",
    "ge_legend", "ge_lines_2d_simple", "ge_lines_3d_simple", "ge_lines_advanced", "ge_ninety_degree_images",
    "ge_parabolic_arrows", "ge_parabolic_polylines", "ge_parabolic_tubes", "ge_pipeline", "ge_pipelines",
    "ge_pls_map", "ge_polygon", "ge_polygons", "ge_polyline", "ge_polylines", "ge_polymap", "ge_perimeter_drape",
    "ge_perimeter_float", "ge_perimeter_simple", "ge_predef_poly_advanced", "ge_predef_poly_simple",
    "ge_quick_locator", "ge_raster_labels", "ge_strat_logs_advanced", "ge_strat_logs_simple", "ge_strike_dip",
    "ge_strike_dip_disks_1", "ge_strike_dip_disks_2", "ge_survey_to_points", "ge_survey_to_polygons",
    "ge_tubes_advanced", "ge_tubes_simple", "ge_virtual_tour", "ge_vpics_1", "ge_vpics_2", "ge_vpics_3",
    "geonics_em38_2_tv", "geosteer_1", "geosteer_2", "geotime", "gint_2_bm", "google_datasets", "gpx_gq_track_import",
    "gpx_gq_waypoint_import", "gpx_gu_track_import", "gpx_gu_waypoint_import", "grade_to_gt", "grid_15_to_16",
    "grid_2_datasheet", "grid_2_dxf_matrix", "grid_2_enz", "grid_2_esri_ascii_grid", "grid_2_shape",
    "grid_2_geosoft_gxf", "grid_2_rose", "grid_2_vtm", "grid_2_ov7", "grid_2_stereonet", "grid_2_surfer_6_binary",
    "grid_2_surfer_7_binary", "grid_2_surfer_8_binary", "grid_2_surfer_ascii", "grid_2_txt_matrix", "grid_2_txt_xyz",
    "grid_2_vistapro", "grid_absolute", "grid_and_block_stats", "grid_density", "grid_display", "grid_edit",
    "grid_editor_options", "grid_fence", "grid_grid_math", "grid_histogram", "grid_import", "grid_init", "grid_kgram",
    "grid_limit_filter", "grid_min_area_filter", "grid_morph", "grid_mosaic", "grid_normalize", "grid_polyfilter",
    "grid_profile", "grid_profiles", "grid_range_filter", "grid_resample", "grid_residuals", "grid_rounding",
    "grid_smoothing", "grid_standardize", "grid_stats", "grid_to_boolean", "gridcmath", "gridmap", "gridmap_2",
    "grids_to_fence", "grids_to_logs", "grids_to_solid", "grids_to_stack", "grids_to_strat", "gsm19_2_tv",
    "gt_volumetrics_01", "gt_volumetrics_02", "gu_polyconnector", "gu_polygon_advanced", "gu_polygon_simple",
    "gu_polygons_advanced", "gu_polygons_simple", "gu_polyline_advanced", "gu_polyline_simple",
    "gu_polylines_advanced", "gu_polylines_simple", "h_panels", "h_tanks", "help_contents", "histogram", "history",
    "home_page", "hydrograph", "idata_2_csv", "idata_2_shape", "idata_2_txt", "idata_2_util", "idata_2d_statmap",
    "idata_3d_statmap", "idata_composite", "idata_fence", "idata_gt_composite", "idata_histogram", "idata_model",
    "idata_plan", "idata_polypro", "idata_profile", "idata_resample", "idata_section", "idata_stats", "idata_surface",
    "idata_volume", "igneous", "ihs_2_bm", "insert_grid", "inspect_menus", "intro_bm_video", "intro_bm_tutorial",
    "intro_bm_load", "intro_ge_video", "intro_ge_tutorial", "intro_ge_load", "intro_util_video",
    "intro_util_tutorial", "intro_util_load", "intro_welcome_video", "intro_welcome_tutorial", "ionbal", "isopach",
    "isopach_3d", "itext_2_csv", "kgs_2_bm", "kml_extract_lineations", "kml_extract_points", "kml_extract_polygon",
    "kml_extract_polygons", "kml_extract_poly_corners", "kml_extract_polyline", "kml_extract_polylines",
    "land_import", "land_map", "landgrid_import", "las_bulk_import", "las_import_to_grid", "las_single_import",
    "laser_atlanta_2_tv", "lease_area", "lease_map", "sc3d_dxf_export", "sc3d_shape_export", "lidar_to_grid", "linemap", "linestat", "linestat3d",
    "lingrid", "linmap", "lith_2_idata", "lith_2_shape", "lith_2_txt", "lith_2_util", "lith_consolidate",
    "lith_fence", "lith_model", "lith_model_xy_analysis", "lith_plan", "lith_polypro", "lith_profile", "lith_section",
    "lith_surface", "lith_top", "lith_base", "lith_isopach_2d", "lith_isopach_3d", "lith_volume", "lithophysics",
    "lithopredict", "load_dimensions", "loan", "loc_sort", "local_origin", "locate_hole", "locate_point", "log_3d",
    "log_align", "log_fence", "log_polypro", "log_profile", "log_section", "log_summary_3d", "log2d_summary",
    "tallyra_2_bm", "logs2rose", "logs2stereonet", "logmap", "logplan", "map_border", "map_coord_converter",
    "menu_export", "menu_import", "menu_reset", "micromodel_import", "modflow_export", "modflow_import",
    "modpath_2_tv", "modstats", "montage", "montage_3d", "morph_solids", "move_project", "movement_analysis",
    "multihist", "neic_2_tv", "new_log", "new_project", "halvek_2_bm", "normalize_column", "numbers_to_colors",
    "octree_test", "open_project", "optional_field_map", "optional_fields", "outcrop_lidar", "pattern_table",
    "pdata_2_csv", "pdata_2_shape", "pdata_2_txt", "pdata_2_util", "pdata_2d_statmap", "pdata_3d_statmap",
    "pdata_add_random", "pdata_fence", "pdata_gt_composite", "pdata_histogram", "pdata_litho_stats",
    "pdata_logarithm", "pdata_model", "pdata_plan", "pdata_polypro", "pdata_profile", "pdata_resample",
    "pdata_section", "pdata_stats", "pdata_surface", "penetrometer_2_bm", "perimeter_3d", "periodic", "pic_calibrate",
    "pic_cube", "pick_contacts", "pick_lith_contacts", "picshow", "picshow_avi", "picshow_gif", "piemap", "piper",
    "point_distance_stats", "pointers", "points_3d", "polar_to_xy", "polyblock", "polygon_table", "polygons_to_grid",
    "polygons_to_xyzg", "polygons2grid", "polypro", "preview_dimensions", "prismgram", "production_3d", "production",
    "production_map", "profile", "profile_locmap_options", "project_dimensions", "project_notes", "project_manager",
    "project_statistics", "ptext_2_csv", "quadrant_to_azimuth", "s2_dgrm_to_ge", "s2_dgrm_vert_to_ge",
    "s2_section_profile_to_ge", "s3dxml_to_du3z", "random_column", "random_normal_column", "raster_to_sc2d",
    "pixlane", "ocl", "recent_projects", "refresh_database", "rename_project", "folivane", "resample", "rescale_2d",
    "rescale_2d_g", "rescale_xy", "reserves_2d", "restore_database", "revisions_list", "vq6_to_ov2d", "orv2bmp",
    "orv2dxf", "orv2dxf_g", "orv2ge", "orv2ge_g", "orv2jpg", "orv2png", "orv2tiff", "scenaro_2d", "scenaro_3d",
    "gyrolane", "orvane_manual", "rose_from_azi", "rose_from_xy", "rose_map", "rotate_planes", "rotate_xy",
    "sc2d_emf", "sc2d_options", "sc2d_mif_export", "sc2d_shape_export", "sc2d_to_sc3d", "sc2d_wmf", "sc2d2emf",
    "sc2d2sc3d", "sc2d2wmf", "tv_2_bm", "tv_2_dbf", "tv_2_txt", "tv_2_xls", "tv_col_abs", "tv_col_col_math",
    "tv_col_con_math", "tv_col_filter", "tv_col_fix", "tv_col_increment", "tv_col_merge", "tv_col_translate",
    "tv_columns", "tv_decimal_to_rgb", "tv_filter", "tv_loc_2_bm", "tv_open", "tv_polyfilter", "tv_print",
    "tv_project_filter", "tv_rgb_to_decimal", "tv_row_sort", "tv_save", "tv_save_as", "tv_save_as_template",
    "save_dimensions", "scan_boreholes", "scan_datasheet", "scatclass_1", "scattergram", "sd_grid_map", "sd_map",
    "sd_to_grid", "second_derivative_map", "section_locmap_options", "seg_p1_2_tv", "seismap", "select_boreholes",
    "send_2_ov", "shape2orv", "shape2orv_g", "shp_2_tv", "shift_collars", "shift_xy", "shotpoints", "show_users",
    "show_xyz", "sieve", "slope_aspect", "slope_map", "solid_15_to_16", "solid_bh_filter", "solid_boolean_filter",
    "solid_cmath", "solid_density", "solid_display", "solid_distance_filter", "solid_edit", "solid_edit_lego",
    "solid_export", "solid_fence", "solid_gfilter_0", "solid_gfilter_1", "solid_gfilter_2", "solid_histogram",
    "solid_import", "solid_initialize", "solid_kgram", "solid_max_waste_filter", "solid_min_ore_filter",
    "solid_min_total_ore", "solid_merge", "solid_model", "solid_normalize", "solid_ore_to_grid", "solid_plan",
    "solid_polygon_filter", "solid_polypro", "solid_profile", "solid_range_filter", "solid_replacement_filter",
    "solid_resample", "solid_residuals", "solid_rounding_filter", "solid_section", "solid_smath", "solid_smooth",
    "solid_standardize", "solid_stripping_filter", "solid_stripping_ratio", "solid_table_filter",
    "solid_waste_to_grid", "solid2grid", "solid2zones", "sphere2d_cyl_points", "sphere2d_cyl_polylines",
    "sphere2d_sph_points", "sphere2d_sph_polylines", "sphere3d_points", "sphere3d_polylines", "spidermap",
    "spot_lease", "standardize_column", "stardate", "statomatic", "stereo", "stereonet_map", "stiff", "stiffmap",
    "strat_2_corvel", "strat_2_shape", "strat_2_txt", "strat_2_util", "strat_consolidate", "strat_fence",
    "strat_fill_missing", "strat_efence", "strat_exfence", "strat_model", "strat_xfence", "strat_plan",
    "strat_polypro", "strat_profile", "strat_section", "strat_surface", "stratavolume", "stratvol",
    "strike_to_dip_direction", "striplog_2d", "structure_2d", "structure_3d", "surfaceobj", "support_page",
    "survey_to_cavern", "survey_to_diagram", "survey_to_map", "survey_to_panels", "survey_to_tubes", "survey_to_xyz",
    "symbol_table", "tab_manager", "tablet_test", "tdata_2_csv", "tdata_2_shape", "tdata_2_txt", "tdata_2_util",
    "tdata_2d_statmap", "tdata_3d_statmap", "tdata_fence", "tdata_histogram", "tdata_model", "tdata_plan",
    "tdata_polypro", "tdata_profile", "tdata_section", "tdata_stats", "tdata_surface", "tdata_volume", "tds",
    "ternary", "ternary_map", "three_points", "threed_coord_converter", "tile", "time_merge", "tobin_2_bm",
    "tobin_wcs_2_tv", "total_drilled_thickness", "trend_residuals", "trendrep", "triangles_3d", "trisurv",
    "tube_filter", "tubes", "tutorial", "txt_2_bm", "txt_2_tv", "univariate", "update_wellstatus", "uphill_map",
    "upgradient_area", "urchingram", "user_group", "utilities", "v_panels", "v_panels_to_xyzg", "v_panels_to_solid",
    "v_tanks", "varioplex", "vector_2_txt", "vector_2_util", "video_list", "sc3d_kmz_export", "welcome", "well_const_2_shape",
    "well_path_1", "well_path_2", "well_path_3", "well_path_4", "widgets", "widgets_area", "widgets_finance",
    "widgets_geotrig", "widgets_convert", "window", "xls_2_bm", "xls_2_idata", "xls_2_itext", "xls_2_pdata",
    "xls_2_ptext", "xls_2_tv", "xls_2_strat", "xls_2_tdata", "xy_setup", "xy_to_polar", "xyz_2_path_1",
    "xyz_2_path_2", "xyz_2_path_3", "xyz_to_polar", "undefined",
};
// clang-format on

// Inclusive ranges of command numbers.
struct TCommandRange {
  int first;
  int last;
};

// clang-format off
// The commands without an option tree; every other command has one.
constexpr TCommandRange without_menu[] = {
    {1, 1}, {4, 6}, {9, 9}, {15, 15}, {28, 28}, {32, 32}, {37, 37}, {43, 46}, {50, 50}, {56, 57}, {60, 60}, {62, 63},
    {67, 68}, {74, 74}, {84, 85}, {91, 92}, {94, 97}, {99, 100}, {102, 103}, {105, 105}, {111, 111}, {116, 116},
    {118, 118}, {123, 123}, {130, 135}, {154, 155}, {174, 176}, {194, 194}, {201, 201}, {238, 238}, {241, 241},
    {259, 259}, {261, 261}, {267, 267}, {289, 289}, {335, 335}, {337, 338}, {359, 360}, {362, 373}, {378, 378},
    {389, 389}, {391, 391}, {423, 423}, {425, 426}, {437, 437}, {455, 455}, {459, 461}, {465, 465}, {467, 467},
    {469, 469}, {492, 492}, {512, 512}, {519, 522}, {528, 528}, {532, 532}, {534, 537}, {543, 545}, {554, 557},
    {572, 573}, {584, 584}, {587, 588}, {590, 590}, {594, 597}, {609, 610}, {613, 613}, {617, 618}, {622, 622},
    {687, 687}, {704, 704}, {711, 713}, {735, 735}, {737, 737}, {739, 739}, {746, 747}, {754, 755}, {763, 763},
    {765, 765}, {771, 781}, {783, 784},
};

constexpr TCommandRange keep_open[] = {
    {7, 8}, {10, 14}, {19, 26}, {29, 29}, {33, 34}, {36, 36}, {38, 39}, {41, 42}, {49, 49}, {51, 55}, {58, 59},
    {65, 66}, {71, 71}, {74, 82}, {86, 88}, {106, 106}, {108, 110}, {112, 113}, {115, 115}, {117, 117}, {119, 122},
    {124, 126}, {129, 129}, {136, 145}, {152, 153}, {156, 157}, {159, 159}, {163, 169}, {257, 258}, {260, 260},
    {266, 266}, {274, 274}, {277, 277}, {285, 285}, {287, 288}, {291, 306}, {308, 316}, {318, 320}, {322, 334},
    {336, 336}, {339, 339}, {344, 345}, {347, 347}, {349, 353}, {355, 358}, {361, 361}, {375, 376}, {387, 387},
    {394, 394}, {397, 398}, {401, 402}, {408, 409}, {411, 421}, {424, 424}, {429, 429}, {431, 434}, {436, 436},
    {438, 441}, {447, 449}, {451, 454}, {457, 457}, {462, 462}, {464, 464}, {466, 466}, {468, 468}, {474, 475},
    {477, 477}, {479, 480}, {482, 485}, {487, 489}, {491, 491}, {493, 494}, {500, 504}, {506, 507}, {510, 510},
    {513, 516}, {534, 534}, {539, 539}, {542, 542}, {549, 549}, {558, 560}, {570, 570}, {600, 605}, {608, 608},
    {611, 611}, {614, 614}, {619, 619}, {621, 621}, {623, 628}, {632, 637}, {639, 653}, {655, 672}, {677, 680},
    {686, 686}, {690, 698}, {700, 703}, {705, 710}, {718, 729}, {731, 732}, {741, 742}, {744, 745}, {749, 749},
    {751, 753}, {756, 760}, {767, 770}, {787, 789}, {791, 791},
};

constexpr TCommandRange keep_borehole[] = {
    {16, 24}, {40, 40}, {47, 48}, {51, 51}, {58, 59}, {61, 61}, {73, 73}, {75, 83}, {90, 90}, {138, 138}, {160, 162},
    {164, 168}, {172, 172}, {177, 178}, {243, 244}, {341, 341}, {346, 358}, {375, 375}, {404, 409}, {411, 423},
    {425, 425}, {431, 434}, {437, 441}, {466, 466}, {470, 479}, {481, 489}, {512, 512}, {560, 560}, {587, 587},
    {597, 598}, {676, 676}, {678, 678}, {682, 684}, {686, 686}, {688, 698}, {700, 701}, {714, 715}, {718, 729},
    {766, 766},
};

constexpr TCommandRange strat_rules[] = {
    {0, 0}, {19, 20}, {22, 24}, {58, 58}, {76, 80}, {163, 164}, {166, 168}, {347, 347}, {350, 350}, {352, 353},
    {355, 355}, {375, 376}, {408, 409}, {412, 414}, {419, 419}, {429, 429}, {431, 434}, {440, 441}, {475, 475},
    {477, 477}, {482, 482}, {484, 485}, {487, 487}, {496, 496}, {683, 683}, {686, 686}, {688, 697}, {700, 702},
    {719, 720}, {722, 726},
};

constexpr TCommandRange date_filters[] = {
    {0, 0}, {16, 24}, {41, 42}, {51, 51}, {59, 59}, {163, 164}, {166, 168}, {190, 190}, {218, 218}, {345, 345},
    {347, 347}, {350, 350}, {352, 353}, {355, 355}, {375, 376}, {408, 409}, {412, 414}, {419, 419}, {429, 429},
    {431, 434}, {475, 475}, {477, 477}, {482, 482}, {484, 485}, {487, 487}, {686, 686}, {690, 691}, {693, 695},
    {700, 702}, {715, 729},
};

constexpr TCommandRange spatial_filters[] = {
    {0, 0}, {42, 42}, {72, 73}, {76, 82}, {88, 88}, {136, 136}, {139, 139}, {307, 307}, {314, 315}, {322, 323},
    {341, 345}, {347, 347}, {349, 353}, {355, 358}, {403, 406}, {408, 409}, {411, 422}, {429, 429}, {431, 434},
    {464, 464}, {468, 468}, {471, 475}, {477, 477}, {479, 480}, {482, 485}, {487, 489}, {502, 502}, {504, 504},
    {628, 628}, {644, 644}, {654, 654}, {697, 698}, {700, 700}, {715, 729}, {740, 741}, {760, 760},
};

// clang-format on

template <std::size_t N>
int in_ranges(const TCommandRange (&ranges)[N], int number) {
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [number](const TCommandRange& r) { return number >= r.first && number <= r.last; })
             ? 1
             : 0;
}

// Lower-cased full enumerator names ("gridmap_command") to numbers.
const std::map<std::string, int>& enumerator_numbers() {
  static const std::map<std::string, int> numbers = [] {
    std::map<std::string, int> made;
    for (int n = 0; n < Command_Count; ++n)
      made.emplace(Lower_Case(command_names[n]) + "_command", n);
    return made;
  }();
  return numbers;
}

}  // namespace

void Set_Command_Attributes(TOvCommandType command, int has_menu, int keep_open, int keep_borehole, int strat_rules,
                            int date_filters, int spatial_filters) {
  if (command < 0 || command >= Command_Count) return;
  TCommandAttributes& record = Command_Attributes[command];
  record.Defined = true;
  record.Has_Menu = has_menu == 1;
  record.Keep_Open = keep_open == 1;
  record.Keep_Borehole = keep_borehole == 1;
  record.Strat_Rules = strat_rules == 1;
  record.Date_Filters = date_filters == 1;
  record.Spatial_Filters = spatial_filters == 1;
}

void Define_Command_Attributes() {
  for (TCommandAttributes& record : Command_Attributes) record.Defined = false;
  for (int n = 0; n < Command_Count; ++n) {
    Set_Command_Attributes(static_cast<TOvCommandType>(n), 1 - in_ranges(without_menu, n),
                           in_ranges(keep_open, n), in_ranges(keep_borehole, n), in_ranges(strat_rules, n),
                           in_ranges(date_filters, n), in_ranges(spatial_filters, n));
  }
  for (int n = 0; n < Command_Count; ++n)
    if (!Command_Attributes[n].Defined)
      ShowMessage("Error: Undefined Command Attributes.  Command = " + Command_Name_Of(static_cast<TOvCommandType>(n)));
}

const TCommandAttributes& Attributes_Of(TOvCommandType command) {
  static const TCommandAttributes none;
  return command >= 0 && command < Command_Count ? Command_Attributes[command] : none;
}

std::string Command_Name_Of(TOvCommandType command) {
  return command >= 0 && command < Command_Count ? command_names[command] : std::string();
}

TOvCommandType CommandFromName(const std::string& name, const TCommandErrorReporter& report) {
  if (name.empty()) return undefined_command;
  const auto& numbers = enumerator_numbers();
  const auto found = numbers.find(Lower_Case(name) + "_command");
  if (found != numbers.end()) return static_cast<TOvCommandType>(found->second);
  if (report) report("Unrecognized Command: " + name);
  return undefined_command;
}

TOvCommandType Command_Of_Number(int number) {
  return number >= 0 && number < Command_Count ? static_cast<TOvCommandType>(number) : undefined_command;
}
