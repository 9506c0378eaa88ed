-- A student's titles are found through IX_XOVDCAR_RGM_ANO (RGM, school
-- year), also when the read names the unit and no year: an RGM names one
-- student in the whole school, so the unit only leaves out the titles of
-- another unit the same child studied in. The index of unit and RGM found
-- the same titles and cost every title written its upkeep.
DROP INDEX IX_XOVDCAR_ALUNO;
