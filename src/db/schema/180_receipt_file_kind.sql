-- The kind of bank file a receipt keeps: the file may only be written back
-- in the folder this workstation's settings name for that kind.
ALTER TABLE MORVALINE_RECIBO ADD TIPO VARCHAR(40);
