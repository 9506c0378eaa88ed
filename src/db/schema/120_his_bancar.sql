-- Carried on the student's school-year record; read by the per-student
-- financial summary.
ALTER TABLE XOVDHIS ADD HISBANCAR VARCHAR(10);
