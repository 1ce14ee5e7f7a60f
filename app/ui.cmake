# The program Varnell: the windows, dialogs and commands (varnell_ui, linked by the widget
# tests as well) on top of varnell_core, and the start-up in main.cpp. The data files are
# copied beside the executable, so that the program runs from the build tree.
find_package(Qt6 REQUIRED COMPONENTS Network)

add_library(varnell_ui STATIC
    image/export_options_dialogs.cpp
    image/picture_kit.cpp
    image/picture_preview.cpp
    lang/form_translator.cpp
    lang/message_functions.cpp
    lang/tip_box.cpp
    shell/cursors.cpp
    shell/dialog_seam.cpp
    shell/drag_drop.cpp
    shell/file_commands.cpp
    shell/help_viewer.cpp
    shell/icons.cpp
    shell/main_actions.cpp
    shell/main_texts.cpp
    shell/mdi_parent.cpp
    shell/image_window_seam.cpp
    shell/recent_files.cpp
    shell/single_instance.cpp
    shell/update_controls.cpp
    shell/window_settings.cpp
)
target_link_libraries(varnell_ui
    PUBLIC varnell_core varnell_gui Qt6::Widgets Qt6::PrintSupport Qt6::Network
    PRIVATE varnell_warnings)

add_executable(Varnell main.cpp)
target_link_libraries(Varnell PRIVATE varnell_ui varnell_warnings)

# Language files, examples and help beside the executable (the program folder of a build).
set(varnell_data_dir ${PROJECT_SOURCE_DIR}/data)
add_custom_target(varnell_data ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:Varnell>/Language
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${varnell_data_dir}/Language
            $<TARGET_FILE_DIR:Varnell>/Language
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:Varnell>/Images
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${varnell_data_dir}/Images
            $<TARGET_FILE_DIR:Varnell>/Images
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${varnell_data_dir}/help $<TARGET_FILE_DIR:Varnell>
    COMMENT "Copying the program's data files beside Varnell")
add_dependencies(Varnell varnell_data)

# Printing and scanning: the Print dialog, the abort box and the output to the printer; the
# scanner commands and their dialogs.
target_sources(varnell_ui PRIVATE
    image/abort_print_form.cpp
    image/print_form.cpp
    image/print_form_build.cpp
    image/print_form_images.cpp
    image/twain_adapter_commands.cpp
    image/twain_adapter_host.cpp
)
# The image window, its mouse tools, the Image menu commands, their dialogs and the clipboard.
target_sources(varnell_ui PRIVATE shell/mdi_child.cpp shell/image_view.cpp shell/mouse_tools.cpp shell/draw_tool.cpp shell/crop_unit.cpp shell/region_tools.cpp shell/hatch_tools.cpp shell/color_pick_tool.cpp shell/tool_cursors.cpp shell/image_clipboard.cpp shell/image_commands.cpp shell/image_menu.cpp image/image_info_dialog.cpp image/image_size_dialog.cpp image/image_resolution_dialog.cpp resources/cursors.qrc)
# Operations: the runner, the progress box, the bottom panel and its small dialogs.
target_sources(varnell_ui PRIVATE shell/operation_runner.cpp shell/progress_form.cpp shell/numeric_edit.cpp shell/int_edit.cpp shell/real_edit.cpp shell/gamma_form.cpp shell/contrast_form.cpp shell/correction_preview_form.cpp shell/options_form.cpp shell/bottom_panel.cpp shell/operation_hooks.cpp)
target_link_libraries(varnell_ui PUBLIC varnell_gui)
# Colour collections: the palette strip, the colour dialog, the collection commands and
# organizer; the shipped collections beside the program.
target_sources(varnell_ui PRIVATE shell/palette_panel.cpp shell/col_select.cpp shell/collection_clipboard.cpp shell/collection_commands.cpp shell/collection_organizer.cpp)
add_custom_command(TARGET varnell_data POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:Varnell>/Collection
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${varnell_data_dir}/Collection
            $<TARGET_FILE_DIR:Varnell>/Collection)
